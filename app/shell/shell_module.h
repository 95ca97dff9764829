#pragma once

class QQmlEngine;

namespace quorvinel {

// Registers the shell's QML types and makes its views loadable from qrc.
void registerShellModule(QQmlEngine& engine);

}  // namespace quorvinel
