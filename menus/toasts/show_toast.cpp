/*
 * Passes messages to the toast service with a short or long duration; with no service installed
 * they are dropped silently.
 */
#include "menus/toasts/show_toast.h"

#include "platform/engine/service.h"
#include "platform/system/toast_service.h"

namespace vz {

void ShowToast::showToast(const std::string& message) {
  if (auto* toasts = Service<ToastService>::Get()) toasts->Show(message, ToastDuration::Short);
}

void ShowToast::showLongToast(const std::string& message) {
  if (auto* toasts = Service<ToastService>::Get()) toasts->Show(message, ToastDuration::Long);
}

}  // namespace vz
