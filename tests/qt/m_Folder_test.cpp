// Tests of the folder dialog helper, with the dialog answered through its seam.
#include "m_Folder.h"

#include "ScratchFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Answers every folder dialog with one reply and remembers what it was asked.
struct AnsweredDialog {
    QWidget* owner = nullptr;
    QString title;
    explicit AnsweredDialog(const QString& reply) {
        m_Folder::setFolderDialog([this, reply](QWidget* asker, const QString& shownTitle) {
            owner = asker;
            title = shownTitle;
            return reply;
        });
    }
    ~AnsweredDialog() { m_Folder::setFolderDialog({}); }
};

} // namespace

TEST(BrowseForFolder, GivesTheChosenFolderWithASeparatorOnlyAtARoot) {
    struct Case {
        const char* reply;
        const char* expected;
    };
    const Case cases[] = {
        {"/", "/"},
        {"/home/tovrin/Music", "/home/tovrin/Music"},
        {"/home/tovrin/Music/", "/home/tovrin/Music"},
        {"/srv/rips with blanks", "/srv/rips with blanks"},
        {"", ""},
    };
    for (const Case& c : cases) {
        AnsweredDialog dialog(c.reply);
        EXPECT_EQ(m_Folder::BrowseForFolder(nullptr, "Pick"), QString(c.expected)) << c.reply;
    }
}

TEST(BrowseForFolder, PassesItsOwnerAndTitleToTheDialog) {
    AnsweredDialog dialog("/tmp");
    QWidget owner;
    m_Folder::BrowseForFolder(&owner, "Select an output directory");
    EXPECT_EQ(dialog.owner, &owner);
    EXPECT_EQ(dialog.title, "Select an output directory");
}

TEST(BrowseForFolder, KeepsALongPathWhole) {
    const QString longPath = "/" + QString("d").repeated(200) + "/" + QString("e").repeated(300);
    AnsweredDialog dialog(longPath);
    EXPECT_EQ(m_Folder::BrowseForFolder(nullptr, "Pick"), longPath);
}

// Qt's own folder dialog remembers where it was in a file of Qt's; that file stays with ours.
TEST(BrowseForFolder, QtsDialogKeepsItsMemoryInOurSettingsFolder) {
    ScratchFolder config;
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path());
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
    });
    EXPECT_EQ(m_Folder::BrowseForFolder(nullptr, "Pick"), "");
    EXPECT_FALSE(std::filesystem::exists(config / "QtProject.conf"));
    EXPECT_TRUE(std::filesystem::exists(config / "Quendral/QtProject.conf"));
}
