// Where Qt's file dialogs keep what they remember from one run to the next.
#include "DialogMemory.h"

#include "f_INI.h"

#include <QFile>
#include <QSettings>

#include <filesystem>

namespace DialogMemory {

void keepWithOurSettings() {
    const std::filesystem::path settingsFolder =
        std::filesystem::path(f_INI::defaultSettingsFile()).parent_path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QFile::decodeName(settingsFolder.string().c_str()));
}

} // namespace DialogMemory
