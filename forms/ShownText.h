// The program's own words as the Qt windows show them: in the user's language.
#pragma once

#include "Translation.h"

#include <QString>

inline QString shownText(const char* english) {
    return QString::fromStdString(translated(english));
}
