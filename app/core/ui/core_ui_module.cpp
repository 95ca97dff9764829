#include "core/ui/core_ui_module.h"

void qml_register_types_Quorvinel_Core_Ui();

namespace quorvinel {

void registerCoreUiModule() {
    static const bool registered = [] {
        qml_register_types_Quorvinel_Core_Ui();
        return true;
    }();
    (void)registered;
}

}  // namespace quorvinel
