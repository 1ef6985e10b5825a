#pragma once
// The shared services under their shell names: message boxes, sounds, cursors and the
// questions a test can answer (they live in the common library).

#include "common/services.h"

namespace vantrix::shell {

using vantrix::ui::ApplyNormalCursor;
using vantrix::ui::BusyCursor;
using vantrix::ui::NormalCursor;
using vantrix::ui::PlaySoundEffect;
using vantrix::ui::Prompts;
using vantrix::ui::SaveDialogFilter;
using vantrix::ui::SetPromptHandler;
using vantrix::ui::SetSoundListener;
using vantrix::ui::ShowMessageBox;
using vantrix::ui::SoundAvailable;
using vantrix::ui::TBusyCursor;
using vantrix::ui::TOpenDialog;
using vantrix::ui::TPromptHandler;
using vantrix::ui::TSoundEffect;
using vantrix::ui::TSoundListener;
using enum vantrix::ui::TSoundEffect;

} // namespace vantrix::shell
