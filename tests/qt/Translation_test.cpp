// The windows in every language of the catalogue: what they show and say, that every caption fits
// its control, the Alt letters, and that nothing stored or run changes with the language.
#include "FileListView.h"
#include "JobBuilder.h"
#include "MessageBox.h"
#include "ScratchFolder.h"
#include "ShownText.h"
#include "TabControl.h"
#include "WindowDescription.h"
#include "WindowTesting.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using WindowDescription::ControlKind;
using WindowDescription::ControlSpec;

namespace {

std::vector<std::string> catalogueLanguages() {
    std::ifstream list(QUENDRAL_LINGUAS);
    std::vector<std::string> languages;
    for (std::string language; list >> language;)
        languages.push_back(language);
    return languages;
}

// The language as a user's environment gives it; gettext reads it again once the locale is set.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const std::string& language)
        : m_language("LANGUAGE", language), m_all("LC_ALL", "C.UTF-8") {
        std::setlocale(LC_ALL, "");
    }

private:
    struct LocaleAgain {
        LocaleAgain() = default;
        LocaleAgain(const LocaleAgain&) = delete;
        LocaleAgain& operator=(const LocaleAgain&) = delete;
        ~LocaleAgain() { std::setlocale(LC_ALL, ""); }
    };
    LocaleAgain m_localeAgain; // last to go, once the environment is back
    ScopedEnvironment m_language;
    ScopedEnvironment m_all;
};

// A window with every page made, as the user sees them one after the other.
std::unique_ptr<frmMain> windowWithEveryPage() {
    auto window = std::make_unique<frmMain>();
    for (const ControlSpec& spec : WindowDescription::mainWindowControls())
        window->controlNamed(spec.name);
    return window;
}

// The text a control shows as its caption, and the room its control leaves that text.
struct CaptionRoom {
    QString text;
    int room = 0;
};

QString withoutAltMark(QString text) {
    return QString::fromStdString(WindowDescription::plainCaption(text.toStdString()));
}

CaptionRoom captionRoomOf(QWidget& control) {
    const QStyle& style = *control.style();
    if (auto* box = qobject_cast<QCheckBox*>(&control))
        return {box->text(), box->width() - style.pixelMetric(QStyle::PM_IndicatorWidth) -
                                 style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing)};
    if (auto* option = qobject_cast<QRadioButton*>(&control))
        return {option->text(), option->width() -
                                    style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
                                    style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing)};
    if (auto* button = qobject_cast<QPushButton*>(&control))
        return {button->text(), button->width() - 2 * style.pixelMetric(QStyle::PM_ButtonMargin)};
    if (auto* frame = qobject_cast<QGroupBox*>(&control))
        return {frame->title(), frame->width() - 2 * control.fontMetrics().averageCharWidth()};
    if (auto* label = qobject_cast<QLabel*>(&control))
        return {label->text(), label->width()};
    return {};
}

struct Cut {
    std::string control;
    std::string text;
    int width;
    int room;
};

std::ostream& operator<<(std::ostream& out, const Cut& cut) {
    return out << cut.control << " \"" << cut.text << "\" needs " << cut.width << " px of "
               << cut.room;
}

void checkFits(std::vector<Cut>& cuts, const std::string& control, const QString& text,
               const QFontMetrics& metrics, int room) {
    const int width = metrics.horizontalAdvance(withoutAltMark(text));
    if (width > room)
        cuts.push_back({control, text.toStdString(), width, room});
}

// Every caption, page name and drop-down entry of the main window that its control cuts short.
std::vector<Cut> cutCaptions(frmMain& window) {
    std::vector<Cut> cuts;
    for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
        QWidget& control = *window.made<QWidget>(spec.name);
        const CaptionRoom caption = captionRoomOf(control);
        if (!caption.text.isEmpty())
            checkFits(cuts, spec.name, caption.text, control.fontMetrics(), caption.room);
        if (auto* list = qobject_cast<QComboBox*>(&control)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            const int room = list->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, list)
                                 .width();
            for (int entry = 0; entry < list->count(); ++entry)
                checkFits(cuts, spec.name, list->itemText(entry), list->fontMetrics(), room);
        }
    }
    auto* tabs = window.made<TabControl>("SSTab1");
    if (tabs->tabBar()->sizeHint().width() > tabs->width())
        cuts.push_back(
            {"SSTab1", "the page names", tabs->tabBar()->sizeHint().width(), tabs->width()});
    return cuts;
}

// The Alt letter of a caption, in lower case; none for a caption without one.
QChar altLetterOf(const QString& caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] == '&' && caption[at + 1] != '&')
            return caption[at + 1].toLower();
        if (caption[at] == '&')
            ++at;
    }
    return {};
}

struct TranslationTest : ::testing::Test {
    ScratchFolder folder;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.path()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", folder.makeFolder("runtime")};

    std::string settingsFile() const { return folder / "Quendral/Quendral.ini"; }
};

} // namespace

TEST(Catalogue, HoldsTheLanguagesQuendralShipsWith) {
    const std::vector<std::string> languages = catalogueLanguages();
    for (const char* language : {"de", "fr", "es", "it", "pt_BR", "pl", "ru", "ja", "zh_CN"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end())
            << language;
}

// Each control shows its caption, tool tip and spoken name as the catalogue has them; in German
// and Japanese nearly every one differs from the English.
TEST_F(TranslationTest, TheWindowsShowTheUsersLanguage) {
    for (const std::string& language : catalogueLanguages()) {
        SCOPED_TRACE(language);
        const ScopedLanguage chosen(language);
        auto window = windowWithEveryPage();
        int captions = 0;
        int translatedCaptions = 0;
        for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
            SCOPED_TRACE(spec.name);
            QWidget& control = *window->made<QWidget>(spec.name);
            const QString caption = captionRoomOf(control).text;
            if (*spec.caption != '\0' && std::string_view(spec.caption) != "...") {
                EXPECT_EQ(caption, shownText(spec.caption));
                ++captions;
                translatedCaptions += caption.toStdString() != spec.caption;
            }
            EXPECT_EQ(control.toolTip(), shownText(spec.toolTip));
            EXPECT_EQ(control.accessibleName().toStdString(), WindowDescription::spokenName(spec));
        }
        QTabBar* tabs = window->made<TabControl>("SSTab1")->tabBar();
        for (int page = 0; page < tabs->count(); ++page)
            EXPECT_EQ(tabs->tabText(page), shownText(WindowDescription::kPageCaptions[page]));
        EXPECT_GE(translatedCaptions * 10, captions * 8)
            << translatedCaptions << " of " << captions << " captions translated";

        frmAbout about(false);
        EXPECT_EQ(about.windowTitle(), shownText(WindowDescription::kAboutCaption));
        for (const WindowDescription::AboutLabel& label : WindowDescription::aboutLabels()) {
            for (const QLabel* made : about.findChildren<QLabel*>(label.name)) {
                if (label.index >= 0 && made->property("Index").toInt() == label.index) {
                    EXPECT_EQ(made->text(), shownText(label.caption));
                }
            }
        }
    }
}

// The design's controls have fixed sizes: every translated caption fits its control in the
// window's own font, at whatever DPI the run has (the tests run at 96 and at 192).
TEST_F(TranslationTest, EveryCaptionFitsItsControl) {
    std::vector<std::string> languages = catalogueLanguages();
    languages.insert(languages.begin(), "en");
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const ScopedLanguage chosen(language);
        auto window = windowWithEveryPage();
        for (const Cut& cut : cutCaptions(*window))
            ADD_FAILURE() << cut;
        frmAbout about(false);
        for (QLabel* label : about.findChildren<QLabel*>())
            EXPECT_LE(label->geometry().right(), about.width())
                << label->objectName().toStdString() << " \"" << label->text().toStdString()
                << "\"";
    }
}

// No letter leads Alt to two controls shown together: the button column, the page names and one
// page; a caption with an Alt letter in English has one in every language.
TEST_F(TranslationTest, NoAltLetterServesTwoControlsShownTogether) {
    for (const std::string& language : catalogueLanguages()) {
        SCOPED_TRACE(language);
        const ScopedLanguage chosen(language);
        for (int page = 0; page < 3; ++page) {
            std::map<QChar, std::string> holders;
            const auto take = [&](const char* english, const std::string& holder) {
                if (std::string_view(english).find('&') == std::string_view::npos)
                    return;
                const QChar letter = altLetterOf(shownText(english));
                EXPECT_FALSE(letter.isNull()) << holder << ": no Alt letter";
                const auto [held, added] = holders.emplace(letter, holder);
                EXPECT_TRUE(letter.isNull() || added)
                    << "page " << page << ": \"" << QString(letter).toStdString() << "\" for "
                    << holder << " and " << held->second;
            };
            for (int tab = 0; tab < 3; ++tab)
                take(WindowDescription::kPageCaptions[tab], "page " + std::to_string(tab));
            for (const ControlSpec& spec : WindowDescription::mainWindowControls()) {
                const int onPage = WindowDescription::pageOf(spec);
                if (onPage < 0 || onPage == page)
                    take(spec.caption, spec.name);
            }
        }
    }
}

// What the settings file keeps and the job runs is the same in every language: the raw mode
// picked from a translated list is stored and passed on as "mono", and a settings file written
// in one language restores in another.
TEST_F(TranslationTest, SettingsAndJobsAreTheSameInEveryLanguage) {
    const std::string wave = folder.write("a.wav", "RIFF");
    std::vector<std::string> languages = catalogueLanguages();
    languages.insert(languages.begin(), "en");
    std::map<std::string, std::string> scripts;
    std::map<std::string, std::string> settings;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        std::filesystem::remove(settingsFile());
        const ScopedLanguage chosen(language);
        CaughtGo caught;
        auto window = std::make_unique<frmMain>();
        window->show();
        dragAndDrop(*child<FileListView>(*window, "lvMp3")->viewport(), fileUrls({wave}),
                    Qt::CopyAction, QPoint(10, 10));
        child<QCheckBox>(*window, "chkRaw")->click();
        auto* rawModes = child<QComboBox>(*window, "cmbRaw");
        rawModes->setCurrentIndex(rawModes->findText(shownText("mono")));
        child<QPushButton>(*window, "cmdGo")->click();
        ASSERT_EQ(caught.scripts.size(), 1u)
            << (caught.messages.empty() ? QString() : caught.messages[0]).toStdString();
        scripts[language] = caught.scripts.front();
        EXPECT_NE(scripts[language].find(" --raw-pcm=44100,16,1 "), std::string::npos)
            << "the mono raw mode: " << scripts[language];
        EXPECT_TRUE(window->close());
        settings[language] = readFile(settingsFile());
        EXPECT_NE(settings[language].find("frmMain.cmbRaw.Value=mono\r\n"), std::string::npos);
    }
    for (const std::string& language : languages) {
        EXPECT_EQ(scripts[language], scripts["en"]) << language;
        EXPECT_EQ(settings[language], settings["en"]) << language;
    }

    // Written in English above, restored in each language.
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const ScopedLanguage chosen(language);
        frmMain window;
        EXPECT_EQ(window.controller().values().text("cmbRaw"), "mono");
        EXPECT_EQ(child<QComboBox>(window, "cmbRaw")->currentText(), shownText("mono"));
    }
}

// The messages come in the user's language, their placeholders filled.
TEST_F(TranslationTest, MessagesComeInTheUsersLanguage) {
    for (const std::string& language : catalogueLanguages()) {
        SCOPED_TRACE(language);
        const ScopedLanguage chosen(language);
        CaughtGo caught;
        frmMain window;
        child<QPushButton>(window, "cmdGo")->click();
        ASSERT_EQ(caught.messages.size(), 1u);
        EXPECT_EQ(caught.messages.front(), shownText(JobBuilder::kNothingToDo));
        EXPECT_NE(caught.messages.front().toStdString(), JobBuilder::kNothingToDo);

        const std::string filled =
            translated("The job could not be started: %1$s.", {"/tmp/x %2$s"});
        EXPECT_NE(filled.find("/tmp/x %2$s"), std::string::npos) << filled;
        EXPECT_EQ(filled.find("%1$s"), std::string::npos) << filled;
    }
}
