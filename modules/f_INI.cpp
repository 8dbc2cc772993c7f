// The settings store: keeps a form's geometry and its controls' layouts and values in an INI file.
#include "f_INI.h"

#include "AsciiText.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>

namespace f_INI {

using FormModel::Bound;
using FormModel::Collection;
using FormModel::Control;
using FormModel::Form;
using FormModel::PropertyObject;
using FormModel::PropertyValue;
using FormModel::WindowState;
using Settings = platform::ProfileSession;

namespace {

// The profile reader's buffer: 254 characters and the terminator.
constexpr std::size_t kReadBufferSize = 255;

// ---- The settings file -------------------------------------------------------------------------

std::string resolvedFile(const std::string& fileName) {
    return fileName.empty() ? defaultSettingsFile() : fileName;
}

// A key that can't be written is lost; the save's commit reports the first such failure.
void writeKey(Settings& settings, const char* section, const std::string& key,
              const std::string& value) {
    (void)settings.write(section, key, value);
}

std::string readKey(const Settings& settings, const char* section, const std::string& key) {
    return settings.read(section, key, kReadBufferSize);
}

// One load or one save: the file is read once, and a save's keys are written in one step.
template <class Steps> void loading(const std::string& file, Steps steps) {
    const Settings settings(file, Settings::Purpose::Load);
    steps(settings);
}
template <class Steps> Status saving(const std::string& file, Steps steps) {
    Settings settings(file, Settings::Purpose::Save);
    steps(settings);
    return settings.commit();
}

// ---- Conversions -------------------------------------------------------------------------------

struct Decimal {
    bool negative = false;
    // whole and fraction are views into the text given to parseDecimal, so they stay valid only
    // while that text lives.
    std::string_view whole;
    std::string_view fraction;
};

// Only spaces and tabs count as blanks: "  12\t" gives "12", and a text of blanks alone gives an
// empty view.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The run of ASCII digits at the start, possibly empty: "12a" gives "12", "a12" gives "".
std::string_view leadingDigits(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9')
        ++count;
    return text.substr(0, count);
}

// Accepts an optional sign, digits, and optionally the separator followed by digits, with nothing
// left over: with '.', "-3.5" gives negative, whole "3", fraction "5"; "5." and ".5" pass, while
// ".", "1e3" and "- 5" fail.
std::optional<Decimal> parseDecimal(std::string_view text, char decimalSeparator) {
    text = trimBlanks(text);
    Decimal number;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    number.whole = leadingDigits(text);
    text.remove_prefix(number.whole.size());
    if (!text.empty() && text.front() == decimalSeparator) {
        text.remove_prefix(1);
        number.fraction = leadingDigits(text);
        text.remove_prefix(number.fraction.size());
    }
    // Failing here covers both trailing characters and a text with no digit on either side of the
    // separator.
    if (!text.empty() || (number.whole.empty() && number.fraction.empty()))
        return std::nullopt;
    return number;
}

// An empty run counts as all zeros, so a missing fraction never makes a number nonzero.
bool allZeros(std::string_view digits) {
    return digits.find_first_not_of('0') == digits.npos;
}

// ---- Controls ----------------------------------------------------------------------------------

// The form's name, the control's name, and the index of an element of a control array.
std::string keyStem(const std::string& formName, const Control& control) {
    // For form "frmMain" and a control "Text1" that is element 2 of an array, the stem is
    // "frmMain.Text1(2)"; a control without index gives "frmMain.Text1".
    std::string stem = formName + "." + control.name();
    if (const auto index = control.index())
        stem += "(" + std::to_string(index.value()) + ")";
    return stem;
}

// A property the object doesn't have gives no text, so callers can tell it from an empty one; a
// present value is formatted by valueText.
std::optional<std::string> propertyText(const PropertyObject& object, std::string_view name) {
    const auto value = object.property(name);
    if (!value)
        return std::nullopt;
    return valueText(value.value());
}

std::string readControlKey(const Settings& settings, const std::string& key) {
    return readKey(settings, kControlSection, key);
}

// Sets the stored number, when the text holds one that fits 16 bits.
void restoreNumber(PropertyObject& object, std::string_view property, const std::string& stored) {
    // Empty, non-numeric or out-of-range text leaves the property as it was; a fraction is rounded
    // by toInt16, so "2.5" sets 2.
    if (const auto number = toInt16(stored))
        (void)object.setProperty(property, static_cast<double>(number.value()));
}

// ---- Control values ----------------------------------------------------------------------------

// How a stored value goes back into its control.
enum class Restore {
    Number,    // when not empty, through the 16-bit conversion
    Text,      // when not empty, as it stands
    ExactTrue, // always: true exactly when the text is "True"
};

// Ties a control's type name to the property that holds its value and to the way a stored text is
// put back.
struct ValueRule {
    std::string_view typeName;
    std::string_view property;
    Restore restore;
};

// Looked up by exact type name. On saving, a TextBox goes through textBoxValue before this table
// is asked, so its entry here serves loading only.
constexpr std::array kValueRules{
    ValueRule{"CheckBox", "Value", Restore::Number},
    ValueRule{"OptionButton", "Value", Restore::ExactTrue},
    ValueRule{"Slider", "Value", Restore::Number},
    ValueRule{"HScrollBar", "Value", Restore::Number},
    ValueRule{"VScrollBar", "Value", Restore::Number},
    ValueRule{"FolderTreeview", "SelectedFolder", Restore::Text},
    ValueRule{"DriveListBox", "Drive", Restore::Text},
    ValueRule{"DirListBox", "Path", Restore::Text},
    ValueRule{"FileListBox", "Path", Restore::Text},
    ValueRule{"TextBox", "Text", Restore::Text},
    ValueRule{"ComboBox", "Text", Restore::Text},
};

constexpr std::string_view kTextBox = "TextBox";
constexpr std::string_view kExplorerList = "CcXploreListView";
constexpr std::string_view kExplorerTree = "CcXploreTreeView";
constexpr char kAllFiles[] = "*.*";

// A linear scan that returns the first entry of that type, or nullptr for a type that keeps no
// value.
const ValueRule* valueRuleFor(std::string_view typeName) {
    for (const auto& rule : kValueRules)
        if (rule.typeName == typeName)
            return &rule;
    return nullptr;
}

// A masked text, or any text when texts are not to be kept, is stored empty.
std::string textBoxValue(const Control& control, bool saveTexts) {
    const auto passwordChar = propertyText(control, "PasswordChar");
    // A box whose PasswordChar can't be read is treated like a masked one, so its text is stored
    // empty.
    if (!passwordChar || !passwordChar->empty() || !saveTexts)
        return "";
    return propertyText(control, "Text").value_or("");
}

// The explorer-style controls keep their keys without index: all elements of an array share them.
std::string explorerStem(const std::string& formName, const Control& control) {
    // Unlike keyStem no "(index)" is added, so "frmMain.Tree1" names the keys of every element of
    // that array.
    return formName + "." + control.name();
}

void writePropertyKey(const PropertyObject& object, std::string_view property,
                      const std::string& key, Settings& settings) {
    // A missing property writes no key at all, so whatever the file held for it stays.
    if (const auto text = propertyText(object, property))
        writeKey(settings, kControlSection, key, *text);
}

void saveExplorerList(const std::string& formName, Control& control, Settings& settings) {
    const std::string stem = explorerStem(formName, control);
    writePropertyKey(control, "CurrentFolder", stem + ".CurrentFolder", settings);
    // An empty pattern is set to "*.*" on the control itself before its key is written.
    if (const auto pattern = propertyText(control, "Pattern"); pattern && pattern->empty()) {
        (void)control.setProperty("Pattern", kAllFiles);
        writePropertyKey(control, "Pattern", stem + ".Pattern", settings);
    }
}

void saveExplorerTree(const std::string& formName, const Control& control, Settings& settings) {
    const std::string stem = explorerStem(formName, control);
    writePropertyKey(control, "CurrentFolder", stem + ".CurrentFolder", settings);
    writePropertyKey(control, "RootFolder", stem + ".RootFolder", settings);
}

void loadExplorerList(const std::string& formName, Control& control, const Settings& settings) {
    const std::string stem = explorerStem(formName, control);
    (void)control.setProperty("CurrentFolder", readControlKey(settings, stem + ".CurrentFolder"));
    (void)control.setProperty("Pattern", readControlKey(settings, stem + ".Pattern"));
    if (const auto pattern = propertyText(control, "Pattern"); pattern && pattern->empty())
        (void)control.setProperty("Pattern", kAllFiles);
}

void loadExplorerTree(const std::string& formName, Control& control, const Settings& settings) {
    const std::string stem = explorerStem(formName, control);
    (void)control.setProperty("CurrentFolder", readControlKey(settings, stem + ".CurrentFolder"));
}

void saveControlValue(const std::string& formName, Control& control, Settings& settings,
                      bool saveTexts) {
    const std::string type = control.typeName();
    std::string value;
    // The explorer controls write their own keys and leave value empty, so no ".Value" key follows
    // for them.
    if (type == kExplorerList) {
        saveExplorerList(formName, control, settings);
    } else if (type == kExplorerTree) {
        saveExplorerTree(formName, control, settings);
    } else if (type == kTextBox) {
        value = textBoxValue(control, saveTexts);
    } else if (const ValueRule* rule = valueRuleFor(type)) {
        // A missing property gives the empty text, which writes no key.
        value = propertyText(control, rule->property).value_or("");
    }
    // A text box keeps its key also with the empty text, so an older text is overwritten.
    if (type == kTextBox || !value.empty())
        writeKey(settings, kControlSection, keyStem(formName, control) + ".Value", value);
}

// Only a control that takes a value has its key looked up.
void loadControlValue(const std::string& formName, Control& control, const Settings& settings) {
    // The explorer types are tested first because they keep keys of their own rather than one
    // ".Value".
    const std::string type = control.typeName();
    if (type == kExplorerList)
        return loadExplorerList(formName, control, settings);
    if (type == kExplorerTree)
        return loadExplorerTree(formName, control, settings);
    const ValueRule* rule = valueRuleFor(type);
    if (!rule)
        return;
    // The key is read even when missing; the empty text then goes to the restore rule, which
    // decides what empty means.
    const std::string stored = readControlKey(settings, keyStem(formName, control) + ".Value");
    switch (rule->restore) {
    case Restore::Number:
        restoreNumber(control, rule->property, stored);
        break;
    case Restore::Text:
        if (!stored.empty())
            (void)control.setProperty(rule->property, stored);
        break;
    case Restore::ExactTrue:
        (void)control.setProperty(rule->property, stored == "True");
        break;
    }
}

// ---- Control layouts ---------------------------------------------------------------------------

constexpr std::string_view kListView = "ListView";
constexpr std::string_view kCoolBar = "CoolBar";
constexpr std::string_view kSlidingDivider = "SlidingDivider";

constexpr std::array<std::string_view, 4> kBandProperties{"NewRow", "Position", "Height", "Width"};

// The divider's keys and the properties they come from; the first two are asked for in lower case.
struct DividerKey {
    const char* suffix;
    std::string_view property;
};
constexpr std::array kDividerKeys{DividerKey{".Left", "left"}, DividerKey{".Top", "top"},
                                  DividerKey{".Height", "Height"}, DividerKey{".Width", "Width"}};

// For the first column of lvMp3 on frmMain the key is "frmMain.lvMp3.ColumnHeader.Item(1).Width".
std::string columnKey(const std::string& formName, const Control& control, int column) {
    return keyStem(formName, control) + ".ColumnHeader.Item(" + std::to_string(column) + ").Width";
}

// For the second band's position the key is the stem followed by ".Bands.Item(2).Position".
std::string bandKey(const std::string& formName, const Control& control, int band,
                    std::string_view property) {
    return keyStem(formName, control) + ".Bands.Item(" + std::to_string(band) + ")." +
           std::string(property);
}

void writeItemKey(const Collection& items, int item, std::string_view property,
                  const std::string& key, Settings& settings) {
    if (const auto value = items.itemProperty(item, property))
        writeKey(settings, kControlSection, key, valueText(value.value()));
}

// A control without column headers is skipped; columns are numbered from 1 to count.
void saveColumns(const std::string& formName, Control& control, Settings& settings) {
    const Collection* columns = control.columnHeaders();
    if (!columns)
        return;
    for (int column = 1; column <= columns->count(); ++column)
        writeItemKey(*columns, column, "Width", columnKey(formName, control, column), settings);
}

void saveBands(const std::string& formName, Control& control, Settings& settings) {
    const Collection* bands = control.bands();
    if (!bands)
        return;
    // Every band writes its four properties, in kBandProperties order, and loadBand reads them in
    // the same order.
    for (int band = 1; band <= bands->count(); ++band)
        for (const auto property : kBandProperties)
            writeItemKey(*bands, band, property, bandKey(formName, control, band, property),
                         settings);
}

void saveDivider(const std::string& formName, Control& control, Settings& settings) {
    const std::string stem = keyStem(formName, control);
    // Only an array element writes ".Index", as numberText of its index; loadDivider reads it back
    // to choose which element takes the keys.
    if (const auto index = control.index())
        writeKey(settings, kControlSection, stem + ".Index", numberText(index.value()));
    for (const auto& key : kDividerKeys)
        writePropertyKey(control, key.property, stem + key.suffix, settings);
}

void loadColumns(const std::string& formName, Control& control, const Settings& settings) {
    Collection* columns = control.columnHeaders();
    if (!columns)
        return;
    // Only the columns the control has now are read; a stored width for a column beyond count is
    // ignored, and an unreadable one leaves the width as it is.
    for (int column = 1; column <= columns->count(); ++column)
        if (const auto width =
                toInt16(readControlKey(settings, columnKey(formName, control, column))))
            (void)columns->setItemProperty(column, "Width", static_cast<double>(width.value()));
}

void loadBand(const std::string& formName, Control& control, Collection& bands, int band,
              const Settings& settings) {
    for (const auto property : kBandProperties) {
        const std::string stored =
            readControlKey(settings, bandKey(formName, control, band, property));
        // NewRow goes through toBoolean, so "True" or "false" in any case or a number all work;
        // the other three go through toInt16.
        if (property == "NewRow") {
            if (const auto newRow = toBoolean(stored))
                (void)bands.setItemProperty(band, property, newRow.value());
        } else if (const auto number = toInt16(stored)) {
            (void)bands.setItemProperty(band, property, static_cast<double>(number.value()));
        }
    }
}

void loadBands(const std::string& formName, Control& control, const Settings& settings) {
    Collection* bands = control.bands();
    if (!bands)
        return;
    for (int band = 1; band <= bands->count(); ++band)
        loadBand(formName, control, *bands, band, settings);
}

// `element` is the element number of the last divider array element whose ".Index" could be
// read in this walk; an unreadable one keeps it.
void loadDivider(const std::string& formName, Control& control, const Settings& settings,
                 int& element) {
    const std::string stem = keyStem(formName, control);
    PropertyObject* target = &control;
    // For an array element, the stored ".Index" chooses the element number and defaultMember picks
    // the object the geometry goes to; with no such member every key is skipped.
    if (control.index()) {
        // An unreadable ".Index" keeps the number from the previous divider in the walk, which
        // starts at 0 in LoadControlLayout.
        if (const auto stored = toInt16(readControlKey(settings, stem + ".Index")))
            element = stored.value();
        const auto member = control.defaultMember(element);
        if (!member)
            return;
        target = member.value();
    }
    for (const auto& key : kDividerKeys)
        restoreNumber(*target, key.property, readControlKey(settings, stem + key.suffix));
}

// ---- Form geometry -----------------------------------------------------------------------------

struct BoundKey {
    Bound bound;
    const char* suffix;
};
// Saved and loaded in this order: Left, Top, Height, Width.
constexpr std::array kBoundKeys{BoundKey{Bound::Left, ".Left"}, BoundKey{Bound::Top, ".Top"},
                                BoundKey{Bound::Height, ".Height"},
                                BoundKey{Bound::Width, ".Width"}};

} // namespace

std::string defaultSettingsFile() {
    // The whole-form calls and ReadIniValue fall back to this name when they are given an empty
    // one.
    return platform::settingsFile(kProgramTitle);
}

std::string ReadIniValue(const std::string& section, const std::string& key,
                         const std::string& fileName) {
    // A single read outside any session, with the same buffer size the sessions use.
    return platform::readProfileString(section, key, resolvedFile(fileName), kReadBufferSize);
}

char localeDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    const char* point = conventions ? conventions->decimal_point : nullptr;
    // Only the first character of the C locale's decimal point is used; a missing or empty one
    // falls back to '.'.
    return point && *point ? *point : '.';
}

Result<std::int16_t> toInt16(std::string_view text, char decimalSeparator) {
    using Int16 = Result<std::int16_t>;
    // A text that isn't a plain decimal, such as "", "abc" or "1e3", fails with "type mismatch"
    // before any arithmetic.
    const auto number = parseDecimal(text, decimalSeparator);
    if (!number)
        return Int16::failure("type mismatch");
    // Capping the running value keeps long from overflowing on many digits; any capped value is
    // still outside 16 bits, so "9999999999" fails as overflow.
    constexpr long kBeyondRange = 100000;
    long magnitude = 0;
    for (const char digit : number->whole)
        magnitude = std::min(magnitude * 10 + (digit - '0'), kBeyondRange);
    const std::string_view fraction = number->fraction;
    if (!fraction.empty()) {
        // Rounds half to even: a first fraction digit above 5, or a 5 followed by any nonzero
        // digit, rounds up, so "2.51" gives 3.
        const bool aboveHalf =
            fraction.front() > '5' || (fraction.front() == '5' && !allZeros(fraction.substr(1)));
        // An exact half such as "2.5" or "3.50" goes to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4.
        const bool exactHalf = fraction.front() == '5' && !aboveHalf;
        if (aboveHalf || (exactHalf && magnitude % 2 == 1))
            ++magnitude;
    }
    // The sign is applied after rounding, so halves round symmetrically: -2.5 gives -2 and -3.5
    // gives -4.
    const long value = number->negative ? -magnitude : magnitude;
    // The range check comes after rounding, so "32767.6" rounds to 32768 and fails, while "-32768"
    // passes.
    if (value < -32768 || value > 32767)
        return Int16::failure("overflow");
    return Int16::success(static_cast<std::int16_t>(value));
}

Result<bool> toBoolean(std::string_view text, char decimalSeparator) {
    // Blanks around the word are ignored, and the words "True" and "False" match in any letter
    // case.
    const std::string_view word = trimBlanks(text);
    if (platform::equalIgnoringCase(word, "True"))
        return Result<bool>::success(true);
    if (platform::equalIgnoringCase(word, "False"))
        return Result<bool>::success(false);
    const auto number = parseDecimal(word, decimalSeparator);
    if (!number)
        return Result<bool>::failure("type mismatch");
    // Any nonzero digit makes true: "0.01" is true, while "0", "-0" and "0.000" are false.
    return Result<bool>::success(!allZeros(number->whole) || !allZeros(number->fraction));
}

std::string numberText(double number, char decimalSeparator) {
    std::array<char, 64> buffer{};
    std::to_chars_result written{};
    // Whole numbers below 1e15 are written as integers, so 1440.0 gives "1440" rather than
    // "1440.0"; fractions, huge values and non-finite ones take the general format.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                static_cast<long long>(number));
    } else {
        // Single precision: seven significant digits.
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                std::chars_format::general, 7);
    }
    std::string text(buffer.data(), written.ptr);
    // The general format holds at most one '.', so replacing the first one is enough: 1.5 with ','
    // gives "1,5".
    if (const auto point = text.find('.'); point != std::string::npos)
        text[point] = decimalSeparator;
    return text;
}

// Numbers go through numberText with its default separator, booleans become the words that
// toBoolean and the ExactTrue rule read back, and any other value is taken as the string
// alternative.
std::string valueText(const PropertyValue& value) {
    if (const auto* number = std::get_if<double>(&value))
        return numberText(*number);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? "True" : "False";
    return std::get<std::string>(value);
}

void SaveControlValues(Form& form, Settings& settings, bool saveTexts) {
    const std::string formName = form.name();
    // Controls are visited by position from 0 up to controlCount, each once.
    for (int position = 0; position < form.controlCount(); ++position)
        saveControlValue(formName, form.control(position), settings, saveTexts);
}

void LoadControlValues(Form& form, const Settings& settings) {
    const std::string formName = form.name();
    for (int position = 0; position < form.controlCount(); ++position)
        loadControlValue(formName, form.control(position), settings);
}

void SaveControlLayout(Form& form, Settings& settings) {
    const std::string formName = form.name();
    // Only list views, cool bars and sliding dividers keep a layout; every other type is passed
    // over.
    for (int position = 0; position < form.controlCount(); ++position) {
        Control& control = form.control(position);
        const std::string type = control.typeName();
        if (type == kListView)
            saveColumns(formName, control, settings);
        else if (type == kCoolBar)
            saveBands(formName, control, settings);
        else if (type == kSlidingDivider)
            saveDivider(formName, control, settings);
    }
}

void LoadControlLayout(Form& form, const Settings& settings) {
    const std::string formName = form.name();
    // Shared by all sliding dividers of this walk, so an element whose ".Index" can't be read
    // takes the number of the one before it.
    int dividerElement = 0;
    for (int position = 0; position < form.controlCount(); ++position) {
        Control& control = form.control(position);
        const std::string type = control.typeName();
        if (type == kListView)
            loadColumns(formName, control, settings);
        else if (type == kCoolBar)
            loadBands(formName, control, settings);
        else if (type == kSlidingDivider)
            loadDivider(formName, control, settings, dividerElement);
    }
}

void SaveFormPosition(Form& form, Settings& settings) {
    const WindowState state = form.windowState();
    // A minimized form writes nothing, so the file keeps the geometry and state of its last save
    // that was not minimized.
    if (state == WindowState::Minimized)
        return;
    const std::string formName = form.name();
    // A maximized form leaves its last normal bounds in the file, to return to them later.
    if (state == WindowState::Normal)
        for (const auto& key : kBoundKeys)
            writeKey(settings, kFormSection, formName + key.suffix,
                     numberText(form.bound(key.bound)));
    // The tag is written also when empty; loadPosition restores only a nonempty one.
    writeKey(settings, kFormSection, formName + ".Tag", form.tag());
    // A normal form writes the empty text here, which overwrites an earlier "2" so the next load
    // doesn't maximize.
    writeKey(settings, kFormSection, formName + ".WindowState",
             state == WindowState::Maximized ? "2" : "");
}

namespace {

Status loadPosition(Form& form, const Settings& settings) {
    const std::string formName = form.name();
    for (const auto& key : kBoundKeys) {
        const std::string stored = readKey(settings, kFormSection, formName + key.suffix);
        // A missing or empty key leaves that bound as it is and goes on to the next.
        if (stored.empty())
            continue;
        const auto twips = toInt16(stored);
        // The first unreadable bound ends the load with a reason such as "frmMain.Left: overflow";
        // bounds already set stay set, and tag and state are not read.
        if (!twips)
            return Status::failure(formName + key.suffix + ": " + twips.reason());
        if (auto status = form.setBound(key.bound, twips.value()); !status)
            return status;
    }
    if (const std::string tag = readKey(settings, kFormSection, formName + ".Tag"); !tag.empty())
        if (auto status = form.setTag(tag); !status)
            return status;
    // Any stored state maximizes: only maximized forms write one.
    if (!readKey(settings, kFormSection, formName + ".WindowState").empty())
        return form.setWindowState(WindowState::Maximized);
    return succeeded();
}

} // namespace

Status LoadFormPosition(Form& form, const Settings& settings) {
    // geometryLoaded is called whether loading succeeded or not, and the status is returned after
    // it.
    Status status = loadPosition(form, settings);
    form.geometryLoaded();
    return status;
}

void SaveControlValues(Form& form, const std::string& file, bool saveTexts) {
    // These file overloads each open their own session on the name exactly as given; unlike the
    // whole-form calls they don't turn an empty name into the default, and the void ones drop the
    // commit's status.
    saving(file, [&](Settings& settings) { SaveControlValues(form, settings, saveTexts); });
}

void LoadControlValues(Form& form, const std::string& file) {
    loading(file, [&](const Settings& settings) { LoadControlValues(form, settings); });
}

void SaveControlLayout(Form& form, const std::string& file) {
    saving(file, [&](Settings& settings) { SaveControlLayout(form, settings); });
}

void LoadControlLayout(Form& form, const std::string& file) {
    loading(file, [&](const Settings& settings) { LoadControlLayout(form, settings); });
}

void SaveFormPosition(Form& form, const std::string& file) {
    saving(file, [&](Settings& settings) { SaveFormPosition(form, settings); });
}

Status LoadFormPosition(Form& form, const std::string& file) {
    // The temporary session lives until the end of this full expression, so it outlasts the whole
    // load.
    return LoadFormPosition(form, Settings(file, Settings::Purpose::Load));
}

Status SaveFormSettings(Form& form, const std::string& fileName, bool saveTexts) {
    // One session and one commit: position, then layout, then values, and the commit's status is
    // what the caller gets.
    return saving(resolvedFile(fileName), [&](Settings& settings) {
        SaveFormPosition(form, settings);
        SaveControlLayout(form, settings);
        SaveControlValues(form, settings, saveTexts);
    });
}

void LoadFormSettings(Form& form, const std::string& fileName, bool deleteFlag) {
    const std::string file = resolvedFile(fileName);
    if (deleteFlag) {
        (void)platform::deleteFile(file);
        return;
    }
    // Each step skips its own failures; a failed geometry still lets the others run.
    loading(file, [&](const Settings& settings) {
        (void)LoadFormPosition(form, settings);
        LoadControlLayout(form, settings);
        LoadControlValues(form, settings);
    });
}

} // namespace f_INI
