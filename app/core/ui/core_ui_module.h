#pragma once

namespace quorvinel {

// Registers the QML module Quorvinel.Core.Ui (the FormFactor attached type,
// the AppToast singleton, AppToastCard). Idempotent.
void registerCoreUiModule();

}  // namespace quorvinel
