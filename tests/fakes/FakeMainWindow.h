// A stand-in for the main window as the settings store sees it: its controls, kinds and order.
#pragma once

#include "FakeControls.h"

#include <memory>

namespace fakes {

// The main window "frmMain" with its 54 controls in their order, at their start values: all check
// boxes clear, no option button selected, empty text boxes but the bitrate "320", nothing picked
// in "cmbRaw", one column in "lvMp3"; a normal window.
std::unique_ptr<FakeForm> makeMainWindow();

} // namespace fakes
