// Where Qt's file dialogs keep what they remember from one run to the next.
#pragma once

namespace DialogMemory {

// Qt's file dialogs remember the last folder, the view and the side bar in a settings file of
// Qt's own, QtProject.conf. This keeps that file in Quendral's settings folder, beside
// Quendral.ini, rather than loose in the user's configuration folder. Called before a dialog is
// made, so it follows the settings folder wherever that is at the time.
void keepWithOurSettings();

} // namespace DialogMemory
