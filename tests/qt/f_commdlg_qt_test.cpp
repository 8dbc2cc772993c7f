// Tests of the open-file dialog on screen, answered through its seam as a user would.
#include "f_commdlg_qt.h"

#include "QtPrinters.h"
#include "ScratchFolder.h"
#include "WindowTesting.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using ::testing::ElementsAre;

namespace {

// Each entry pairs a shown name with its patterns, separated by '|'. The four shown names are the
// ones offersTrackFileTypes expects the type box to list, in the same order.
const char* const kTrackFilters = "WavPack and Wave files (*.wv,*.wav)|*.wv;*.wav|Wave files "
                                  "(*.wav)|*.wav|WavPack files (*.wv)|*.wv|All files (*.*)|*.*";

// Each test writes three tracks into a fresh scratch folder and points XDG_CONFIG_HOME at a second
// one. What the dialog keeps between calls therefore starts anew for each test, in a folder the
// test can read.
class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp.write("a.wav");
        m_temp.write("b.wv");
        m_temp.write("c.wav");
    }
    void TearDown() override {
        // Both seams go back to their defaults after each test. Otherwise a later test would call
        // lambdas that captured this fixture after it is gone.
        f_commdlg::setDialogRunner({});
        f_commdlg::setCreateQuestion({});
    }

    // The next dialog is shown, handed to `answer`, and closed as cancelled unless answered.
    void answerWith(std::function<void(QFileDialog&)> answer) {
        // The runner takes the place of the dialog's modal loop. The dialog is shown so its
        // children exist and are laid out, the answer runs synchronously, and the runner's return
        // value stands as the dialog's result code.
        f_commdlg::setDialogRunner([answer](QFileDialog& dialog) {
            dialog.show();
            answer(dialog);
            // A dialog still visible was neither opened nor cancelled by the answer. Rejecting it
            // gives the Rejected result, so every run ends with a result, which ShowOpenDialog
            // reports as Cancelled.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }

    // With false the dialog is centred on the screen, not over the owner; the placement test
    // passes both values itself.
    f_commdlg::FileDialogResult show(const char* filter = kTrackFilters) {
        return f_commdlg::ShowOpenDialog(&m_owner, filter, false);
    }

    // Members are made in declaration order and destroyed in reverse. The folder therefore exists
    // before XDG_CONFIG_HOME points at it, and the variable is restored before the folder goes.
    ScratchFolder m_config;
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_config.path()};
    ScratchFolder m_temp;
    QWidget m_owner;
};

} // namespace

TEST_F(OpenDialogTest, OffersSeveralFilesUnderTheTitleOpen) {
    answerWith([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_THAT(comboTexts(dialog), offersTrackFileTypes());
    });
    // The answer only inspects, so the runner rejects the dialog and the result is Cancelled.
    EXPECT_TRUE(show().Cancelled);
}

TEST_F(OpenDialogTest, ReturnsOneOrSeveralChosenFiles) {
    answerWith([this](QFileDialog& dialog) { typeAndOpen(dialog, m_temp.path(), "c.wav"); });
    f_commdlg::FileDialogResult one = show();
    EXPECT_FALSE(one.Cancelled);
    // With one file chosen, FolderPath ends in '/'. The three-file case below expects it without
    // the slash, so both forms are pinned.
    EXPECT_EQ(one.FolderPath, m_temp.path() + "/");
    EXPECT_THAT(one.FileNames, ElementsAre("c.wav"));
    EXPECT_EQ(one.FileCount, 1);

    answerWith([this](QFileDialog& dialog) {
        // Several quoted names in the name box choose several files, and they come back in the
        // order typed, not sorted.
        typeAndOpen(dialog, m_temp.path(), "\"c.wav\" \"a.wav\" \"b.wv\"");
    });
    f_commdlg::FileDialogResult three = show();
    EXPECT_FALSE(three.Cancelled);
    EXPECT_EQ(three.FolderPath, m_temp.path());
    EXPECT_THAT(three.FileNames, ElementsAre("c.wav", "a.wav", "b.wv"));
    EXPECT_EQ(three.FileCount, 3);
}

TEST_F(OpenDialogTest, CancelGivesNothing) {
    answerWith([this](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(m_temp.path()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("a.wav");
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    const f_commdlg::FileDialogResult result = show();
    // A typed name does not survive Cancel: count, names and folder are all empty.
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.FileCount, 0);
    EXPECT_TRUE(result.FileNames.empty());
    EXPECT_EQ(result.FolderPath, "");
}

TEST_F(OpenDialogTest, EmptyFilterOffersEveryFile) {
    m_temp.write("README");
    // An empty filter and an explicit all-files filter both give one entry. README, which has no
    // extension, can still be chosen through it.
    for (const char* filter : {"", "All Files (*.*)|*.*"}) {
        SCOPED_TRACE(filter);
        answerWith([this](QFileDialog& dialog) {
            EXPECT_THAT(comboTexts(dialog), ElementsAre("All Files (*.*)"));
            typeAndOpen(dialog, m_temp.path(), "README");
        });
        EXPECT_THAT(show(filter).FileNames, ElementsAre("README"));
    }
}

TEST_F(OpenDialogTest, NextDialogOffersTheFilterChosenLast) {
    answerWith([this](QFileDialog& dialog) {
        // Entry 2 is "WavPack files (*.wv)". The second dialog opens on that entry, so the choice
        // is kept from one call to the next.
        dialog.selectNameFilter(dialog.nameFilters().at(2));
        typeAndOpen(dialog, m_temp.path(), "b.wv");
    });
    ASSERT_FALSE(show().Cancelled);
    QString offered;
    answerWith([&offered](QFileDialog& dialog) {
        offered = dialog.findChild<QComboBox*>("fileTypeCombo")->currentText();
    });
    show();
    EXPECT_EQ(offered, "WavPack files (*.wv)");
}

TEST_F(OpenDialogTest, TypedNewNameIsReturnedWhenTheUserAgrees) {
    // Both rounds share one fixture; `asked` is fresh each round, so a question left unasked shows
    // as an empty path.
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        QString asked;
        // The question gets the full path of the missing file. A refusal leaves the dialog open,
        // and the runner then rejects it, which makes the result Cancelled.
        f_commdlg::setCreateQuestion([&asked, agree](QWidget*, const QString& path) {
            asked = path;
            return agree;
        });
        answerWith([this, agree](QFileDialog& dialog) {
            typeAndOpen(dialog, m_temp.path(), "new.wav");
            EXPECT_EQ(dialog.isVisible(), !agree) << "a refusal keeps the dialog open";
        });
        const f_commdlg::FileDialogResult result = show();
        EXPECT_EQ(asked, QString::fromStdString(m_temp.path() + "/new.wav"));
        EXPECT_EQ(result.Cancelled, !agree);
        if (agree) {
            EXPECT_EQ(result.FolderPath, m_temp.path() + "/");
            EXPECT_THAT(result.FileNames, ElementsAre("new.wav"));
        }
        // Agreeing only lets the name through: no file is created in either round.
        EXPECT_FALSE(std::filesystem::exists(m_temp.path() + "/new.wav"));
    }
}

TEST_F(OpenDialogTest, ChosenLinkComesBackAsItself) {
    ScratchFolder elsewhere;
    const std::string target = elsewhere.write("target.wav");
    const std::string link = m_temp.makeFolder("links") + "/link.wv";
    // The link sits in its own subfolder and points outside the scratch folder. The result gives
    // the link's folder and name, not the target's.
    std::filesystem::create_symlink(target, link);
    answerWith(
        [this](QFileDialog& dialog) { typeAndOpen(dialog, m_temp.path() + "/links", "link.wv"); });
    const f_commdlg::FileDialogResult result = show();
    EXPECT_EQ(result.FolderPath, m_temp.path() + "/links/");
    EXPECT_THAT(result.FileNames, ElementsAre("link.wv"));
}

TEST_F(OpenDialogTest, SitsInTheMiddleOfTheScreenOrTheOwner) {
    // Both expectations come from the same centring helpers. The owner's frame is passed as left,
    // top, right and bottom with the last two exclusive, hence the +1 on QRect's inclusive right()
    // and bottom().
    m_owner.setGeometry(100, 80, 501, 377);
    m_owner.show();
    for (const bool overOwner : {false, true}) {
        SCOPED_TRACE(overOwner);
        QRect placed;
        answerWith([&placed](QFileDialog& dialog) { placed = dialog.frameGeometry(); });
        f_commdlg::ShowOpenDialog(&m_owner, kTrackFilters, overOwner);
        // Only the dialog frame's size matters to the helpers, so its origin is given as 0,0.
        const f_commdlg::WindowRect dialog{0, 0, placed.width(), placed.height()};
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QRect owner = m_owner.frameGeometry();
        const f_commdlg::WindowPosition expected =
            overOwner
                ? f_commdlg::centreOverOwner(
                      {owner.left(), owner.top(), owner.right() + 1, owner.bottom() + 1}, dialog)
                : f_commdlg::centreOnScreen(screen.width(), screen.height(), dialog);
        EXPECT_EQ(placed.topLeft(), QPoint(expected.x, expected.y));
    }
}

// Qt's file dialog remembers its last folder in a file of Qt's own; that file stays with ours
// rather than loose in the user's configuration folder.
TEST_F(OpenDialogTest, QtsDialogKeepsItsMemoryInOurSettingsFolder) {
    answerWith([this](QFileDialog& dialog) { typeAndOpen(dialog, m_temp.path(), "c.wav"); });
    ASSERT_FALSE(show().Cancelled);
    // Qt writes QtProject.conf under the configuration home. It must land in the Quendral
    // subfolder, not beside it, and record the folder just used.
    EXPECT_FALSE(std::filesystem::exists(m_config / "QtProject.conf"));
    EXPECT_THAT(readFile(m_config / "Quendral/QtProject.conf"),
                ::testing::HasSubstr("lastVisited=file://" + m_temp.path()));
}
