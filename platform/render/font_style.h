#pragma once

namespace vz {

// The style a run of text is drawn in; the backend picks the matching face of the font.
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

}  // namespace vz
