// The settings store: keeps a form's geometry and its controls' layouts and values in an INI file.
//
// It is a generic store that decides by each control's type name, so it also knows kinds the main
// window does not have: sliders, scroll bars, cool bars and their bands, sliding dividers, explorer
// lists and trees. They are the store's, kept for any form that has them and tested with fakes of
// them; the program itself only ever hands it the main window.
#pragma once

#include "FormModel.h"
#include "Result.h"
#include "platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace f_INI {

// The program's title: the caption of its window and message boxes, and the name of the default
// settings file.
inline constexpr char kProgramTitle[] = "Quendral";

inline constexpr char kFormSection[] = "Form Data";
inline constexpr char kControlSection[] = "Control Data";

// The settings file used when a caller names none.
std::string defaultSettingsFile();

// The value of the key, at most 254 characters; the empty text when it is missing. An empty file
// name means the default settings file.
std::string ReadIniValue(const std::string& section, const std::string& key,
                         const std::string& fileName);

// The decimal separator of the user's locale.
char localeDecimalSeparator();

// A decimal number with optional sign and fraction, rounded to the nearest whole number, halves to
// the even neighbour; fails for text that is empty, not such a number, or outside -32768..32767.
Result<std::int16_t> toInt16(std::string_view text,
                             char decimalSeparator = localeDecimalSeparator());

// "True" or "False" in any letter case, or a number (0 false, any other true); anything else fails.
Result<bool> toBoolean(std::string_view text, char decimalSeparator = localeDecimalSeparator());

// A number as the settings file holds it: no grouping, a fraction after the decimal separator.
std::string numberText(double number, char decimalSeparator = localeDecimalSeparator());

// The text a property's value is stored as: numbers as numberText, Booleans "True" or "False".
std::string valueText(const FormModel::PropertyValue& value);

// Each step below works within a load or save of the settings file, or, given the file's name,
// as one load or save of its own.

// The values of the form's check boxes, option buttons, text boxes and the like. Texts of text
// boxes are kept only when `saveTexts` is set.
void SaveControlValues(FormModel::Form& form, platform::ProfileSession& settings, bool saveTexts);
void LoadControlValues(FormModel::Form& form, const platform::ProfileSession& settings);
void SaveControlValues(FormModel::Form& form, const std::string& file, bool saveTexts);
void LoadControlValues(FormModel::Form& form, const std::string& file);

// The column widths of list views, the bands of cool bars, the places of sliding dividers.
void SaveControlLayout(FormModel::Form& form, platform::ProfileSession& settings);
void LoadControlLayout(FormModel::Form& form, const platform::ProfileSession& settings);
void SaveControlLayout(FormModel::Form& form, const std::string& file);
void LoadControlLayout(FormModel::Form& form, const std::string& file);

// The form's place, size, tag and window state. A minimized form writes nothing. The load stops at
// the first value it can't apply, leaving that one and all after it as they were.
void SaveFormPosition(FormModel::Form& form, platform::ProfileSession& settings);
Status LoadFormPosition(FormModel::Form& form, const platform::ProfileSession& settings);
void SaveFormPosition(FormModel::Form& form, const std::string& file);
Status LoadFormPosition(FormModel::Form& form, const std::string& file);

// Everything above, in the order geometry, layouts, values, in one load or one save: the file is
// read once, and a save writes it once. An empty file name means the default settings file. With
// `deleteFlag` set the load removes the file instead and restores nothing. The save fails when
// the file can't be written: its keys are lost then.
Status SaveFormSettings(FormModel::Form& form, const std::string& fileName, bool saveTexts);
void LoadFormSettings(FormModel::Form& form, const std::string& fileName, bool deleteFlag);

} // namespace f_INI
