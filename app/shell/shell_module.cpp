#include "shell/shell_module.h"

#include <QQmlEngine>

void qml_register_types_Quorvinel_Shell();

namespace quorvinel {

void registerShellModule(QQmlEngine& engine) {
    static const bool registered = [] {
        qml_register_types_Quorvinel_Shell();
        return true;
    }();
    (void)registered;
    engine.addImportPath(QStringLiteral("qrc:/"));
}

}  // namespace quorvinel
