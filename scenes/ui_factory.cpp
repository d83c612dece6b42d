/*
 * Builds widgets by layering: a bare object with a layout box, then a picture or text on it, then
 * a button on the picture. Each helper attaches its object to the given parent and returns a
 * reference to the component it added, so a caller can go on to set what the parameters leave out.
 */
#include "scenes/ui_factory.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/render/sprite.h"

namespace vz::ui {
namespace {
const char* kButtonPicture = "Pictures/button_rounded.png";
}

GameObject& Panel(GameObject& parent, const std::string& name, const LayoutBox& box) {
  GameObject& object = parent.AddChild(name);
  object.layout = box;
  return object;
}

Image& Picture(GameObject& parent, const std::string& name, const LayoutBox& box, Color color,
               const std::string& picture) {
  GameObject& object = Panel(parent, name, box);
  Image& image = object.AddComponent<Image>();
  image.color = color;
  // With no picture named, the image gets no sprite, only its colour.
  if (!picture.empty()) image.sprite = Sprite::FromFile(picture);
  return image;
}

Text& Label(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& text, int fontSize,
            Color color, TextAnchor alignment) {
  GameObject& object = Panel(parent, name, box);
  Text& label = object.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Button& LabelButton(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& caption,
                    int fontSize, Color color, std::function<void()> onClick) {
  Image& image = Picture(parent, name, box, color, kButtonPicture);
  Button& button = image.gameObject().AddComponent<Button>();
  button.targetGraphic = &image;
  // The caption is a child that fills the button less a small inset, so it follows the button's
  // box whatever its size.
  Text& label = Label(image.gameObject(), "label", LayoutBox::Fill(16, 8, 16, 8), caption, fontSize, Color::White());
  label.fontStyle = FontStyle::Bold;
  // An empty std::function throws when called, so it is not added as a listener; such a button
  // takes taps and does nothing.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

Button& IconButton(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& icon,
                   Color color, std::function<void()> onClick) {
  Image& image = Picture(parent, name, box, color, icon);
  // Icons keep their proportions inside the box, where the caption button's picture is left to
  // stretch to it.
  image.preserveAspect = true;
  Button& button = image.gameObject().AddComponent<Button>();
  button.targetGraphic = &image;
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace vz::ui
