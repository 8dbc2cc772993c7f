// Tests of the file list and its handlers on real folders, with real drop and key events.
#include "FileListView.h"

#include "MessageBox.h"
#include "QtPrinters.h"
#include "ScratchFolder.h"
#include "WindowTesting.h"
#include "f_commdlg.h"
#include "f_commdlg_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Paths = std::vector<std::string>;

class FileListTest : public ::testing::Test {
protected:
    // Lays the window out at a fixed size with the list inside it, then routes every message box
    // into m_messages, so a test can read its text instead of a modal dialog stopping the run.
    FileListTest() {
        m_window.resize(400, 300);
        m_list.setGeometry(10, 10, 300, 200);
        m_window.show();
        // The expectation fails for any message whose owner is not the list's window, even when
        // the list itself raises it.
        MessageBox::setShower([this](QWidget* owner, const QString& text) {
            EXPECT_EQ(owner, &m_window);
            m_messages.push_back(text.toStdString());
        });
    }
    // Empty runners are set back so that hooks capturing this fixture's members do not outlive it
    // into the next test.
    void TearDown() override {
        f_commdlg::setDialogRunner({});
        MessageBox::setShower({});
    }

    // Local paths become file URLs here, so the drop goes through URL decoding rather than the raw
    // byte path that dropPaths takes.
    void drop(const Paths& paths) { dropUrls(fileUrls(paths)); }
    // Drops the paths as a file manager lists them, byte for byte.
    void dropPaths(const Paths& paths) {
        // An ASSERT here returns only from this helper, so the test that called it goes on after a
        // failed enter.
        ASSERT_TRUE(
            dragAndDropPaths(*m_list.viewport(), paths, Qt::CopyAction, QPoint(20, 20)).entered);
        // Messages are checked before processEvents. A message must not come up while the drop
        // event is still being handled, and must only appear once the event loop runs again, which
        // the line-break test relies on.
        EXPECT_THAT(m_messages, IsEmpty()) << "no message while the drop is handled";
        QApplication::processEvents();
    }
    // Drags the URLs over the list and lets go, offering every kind of drop as a file manager does.
    void dropUrls(const QList<QUrl>& urls) {
        // Copy, move and link are all offered, and outcome.accepted tells whether the target took
        // the drop. DroppedFilesAreTakenAsTheyAre expects it not to, so that the source never
        // treats the drop as a move.
        const DropOutcome outcome =
            dragAndDrop(*m_list.viewport(), urls, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                        QPoint(20, 20));
        ASSERT_TRUE(outcome.entered);
        m_dropAccepted = outcome.accepted;
    }

    // A press and then a release are sent straight to the list without the event loop, and
    // autoRepeat marks only the release. In OtherKeysAndRepeatsRemoveNothing the press is a plain
    // Delete, yet nothing is removed, so removal depends on a release that is not a repeat.
    void releaseKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&m_list, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(&m_list, &release);
    }

    // Tag followed by Text for every entry, in list order.
    Paths fullPaths() const {
        Paths paths;
        for (const ListEntry& entry : m_list.entries())
            paths.push_back(entry.Tag + entry.Text);
        return paths;
    }
    // Reads what the model shows in column 0. This can differ from an entry's Text, as with names
    // that are not UTF-8, where unreadable bytes are shown replaced.
    Paths shownNames() const {
        Paths names;
        for (int row = 0; row < m_list.model()->rowCount(); ++row)
            names.push_back(m_list.model()->index(row, 0).data().toString().toStdString());
        return names;
    }
    // Writes t0.wav up to t{count-1}.wav and drops them all in one drop. Entries are added after
    // any already in the list, so callers clear the list first when they need exactly count rows.
    void fillWith(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(m_files.write("t" + std::to_string(i) + ".wav"));
        drop(paths);
    }
    // Rows are added to the current selection and it is never cleared here, so callers clear it
    // first.
    void selectRows(const std::vector<int>& rows) {
        for (int row : rows)
            m_list.selectionModel()->select(m_list.model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    }
    // The single column spans exactly the visible width, which is why no horizontal scroll bar may
    // appear.
    void expectColumnFillsList() const {
        EXPECT_EQ(m_list.header()->sectionSize(0), m_list.viewport()->width());
    }

    // Declared before the window so that XDG_CONFIG_HOME already points at a scratch folder when
    // the window and list are built, keeping any settings they touch out of the user's own
    // configuration.
    ScratchFolder m_config;
    ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_config.path()};
    ScratchFolder m_files;
    bool m_dropAccepted = false;
    std::vector<std::string> m_messages;
    // The window is declared before the list, so the list, a child of the window, is destroyed
    // first and removes itself from its parent. In the other order the window would delete a
    // member object it does not own.
    QWidget m_window;
    FileListView m_list{&m_window};
};

} // namespace

// The object name must be "lvMp3", the name under which the settings form finds the list.
TEST_F(FileListTest, IsAReportWithOneColumnOfFiles) {
    EXPECT_EQ(m_list.objectName(), "lvMp3");
    EXPECT_EQ(m_list.model()->columnCount(), 1);
    EXPECT_EQ(m_list.model()->headerData(0, Qt::Horizontal).toString(), "Files");
    EXPECT_FALSE(m_list.isHeaderHidden());
    EXPECT_EQ(m_list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(m_list.rootIsDecorated());
    EXPECT_TRUE(m_list.acceptDrops());
    EXPECT_THAT(m_list.entries(), IsEmpty());
}

// Only .wav and .wv files directly in a dropped folder are added, and the extension is matched
// without regard to letter case (c.WV counts). Files in subfolders, text files and a folder
// holding no tracks add nothing.
TEST_F(FileListTest, DroppedFoldersGiveTheirTracksOnly) {
    const std::string music = m_files.makeFolder("music");
    for (const char* name : {"b.wav", "a.wv", "notes.txt", "c.WV", "sub/d.wav", "sub/e.wv"})
        m_files.write(std::string("music/") + name);
    const std::string papers = m_files.makeFolder("papers");
    m_files.write("papers/readme.txt");

    drop({music, papers});

    const Paths paths = fullPaths();
    ASSERT_EQ(paths.size(), 3u);
    // The two .wv files may come in either order between themselves, but the .wav file must come
    // after both.
    EXPECT_THAT(Paths(paths.begin(), paths.begin() + 2),
                ::testing::UnorderedElementsAre(music + "/a.wv", music + "/c.WV"));
    EXPECT_EQ(paths[2], music + "/b.wav");
    // One copy of the folder's path serves all of its files.
    const std::string& sharedFolder = m_list.entries().front().Tag.str();
    for (const ListEntry& entry : m_list.entries()) {
        EXPECT_EQ(entry.Tag, music + "/");
        EXPECT_EQ(&entry.Tag.str(), &sharedFolder);
    }
    EXPECT_EQ(shownNames()[2], "b.wav");
    expectColumnFillsList();
}

// A folder is recognised even when it is not writable, when reached through a symlink, and when
// given with a trailing slash. The path is joined exactly as dropped, so "locked/" yields
// "locked//x.wav".
TEST_F(FileListTest, DroppedFolderIsFoundThroughItsAttributes) {
    const std::string locked = m_files.makeFolder("locked");
    m_files.write("locked/x.wav");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const std::string link = m_files.path() + "/shortcut";
    std::filesystem::create_directory_symlink(locked, link);

    drop({locked, link, locked + "/"});

    EXPECT_THAT(fullPaths(), ElementsAre(locked + "/x.wav", link + "/x.wav", locked + "//x.wav"));
    // Gives write permission back once the checks are done, since the folder's cleanup may need
    // it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// Dropped files are taken whatever their extension, and a duplicate gives a second entry. Tag is
// the file's own folder with a trailing slash, however deep that folder is.
TEST_F(FileListTest, DroppedFilesAreTakenAsTheyAre) {
    const std::string notes = m_files.write("notes.txt");
    const std::string track = m_files.write("deep/er/track.wav");
    drop({notes, track, notes});
    EXPECT_FALSE(m_dropAccepted) << "the source must not take the drop as a move";
    EXPECT_THAT(fullPaths(), ElementsAre(notes, track, notes));
    EXPECT_EQ(m_list.entries()[0].Tag, m_files.path() + "/");
    EXPECT_EQ(m_list.entries()[0].Text, "notes.txt");
    EXPECT_EQ(m_list.entries()[1].Tag, m_files.path() + "/deep/er/");
    EXPECT_THAT(shownNames(), ElementsAre("notes.txt", "track.wav", "notes.txt"));
}

// What a URL writes with a percent sign stands for itself in a file name.
TEST_F(FileListTest, DroppedNamesWithTheSignsOfAUrlKeepThem) {
    // The same odd name is dropped once as a URL and once as raw path bytes, and both routes must
    // give back the identical path.
    const std::string odd = m_files.write("100% #1 ?x=[a]&b;c%20.wav");
    drop({odd});
    dropPaths({odd});
    EXPECT_THAT(fullPaths(), ElementsAre(odd, odd));
}

// A web URL and a file that does not exist are skipped without failing the drop, and the existing
// file is still added.
TEST_F(FileListTest, DropWithoutLocalPathsAddsNothing) {
    const std::string kept = m_files.write("kept.wav");
    dropUrls({QUrl("https://example.org/a.wav"),
              QUrl::fromLocalFile(QString::fromStdString(m_files.path() + "/vanished.wav")),
              QUrl::fromLocalFile(QString::fromStdString(kept))});
    EXPECT_THAT(fullPaths(), ElementsAre(kept));
}

// Called with nothing selected, removeSelected leaves all six entries.
TEST_F(FileListTest, RemoveTakesTheSelectedEntries) {
    fillWith(6);
    m_list.removeSelected();
    EXPECT_EQ(m_list.entries().size(), 6u) << "nothing selected, nothing removed";

    struct Case {
        const char* name;
        std::vector<int> selected;
        int current;
        Paths left;
        std::string marked; // the current entry afterwards, the one entry selected
    };
    // Case 1: removing rows 0, 2, 3 and 5 from t0 to t5 leaves t1 and t4. The current row t2 was
    // removed, so the next remaining entry, t4, becomes current. In case 2 nothing remains after
    // the removed current row, so the last one left, t3, takes its place. In case 3 the current
    // entry t3 survives and stays current.
    const Case cases[] = {
        {"current removed", {0, 2, 3, 5}, 2, {"t1.wav", "t4.wav"}, "t4.wav"},
        {"current removed last", {4, 5}, 5, {"t0.wav", "t1.wav", "t2.wav", "t3.wav"}, "t3.wav"},
        {"current kept", {1}, 3, {"t0.wav", "t2.wav", "t3.wav", "t4.wav", "t5.wav"}, "t3.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.clearEntries();
        fillWith(6);
        // Setting the current index can also select that row, so the selection is cleared
        // afterwards to leave only c.selected selected.
        m_list.setCurrentIndex(m_list.model()->index(c.current, 0));
        m_list.selectionModel()->clearSelection();
        selectRows(c.selected);
        m_list.removeSelected();
        EXPECT_EQ(shownNames(), c.left);
        EXPECT_EQ(m_list.currentIndex().data().toString().toStdString(), c.marked);
        // After removal exactly one row is selected, and it is the current one.
        EXPECT_THAT(m_list.selectionModel()->selectedRows(), ElementsAre(m_list.currentIndex()));
        expectColumnFillsList();
    }

    // Removing every row also leaves no selection behind.
    m_list.selectAll();
    m_list.removeSelected();
    EXPECT_THAT(m_list.entries(), IsEmpty());
    EXPECT_THAT(m_list.selectionModel()->selectedRows(), IsEmpty());
}

TEST_F(FileListTest, DeleteKeyRemovesWhateverTheModifiers) {
    const Qt::KeyboardModifiers modifierSets[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                  Qt::ControlModifier, Qt::AltModifier,
                                                  Qt::ShiftModifier | Qt::ControlModifier};
    // One entry more than there are modifier sets, so each pass removes the selected row 0 and one
    // entry is left at the end.
    fillWith(static_cast<int>(std::size(modifierSets)) + 1);
    std::size_t expected = m_list.entries().size();
    for (const Qt::KeyboardModifiers modifiers : modifierSets) {
        SCOPED_TRACE(modifiers.toInt());
        m_list.selectionModel()->clearSelection();
        selectRows({0});
        releaseKey(Qt::Key_Delete, modifiers);
        EXPECT_EQ(m_list.entries().size(), --expected);
    }
}

// Backspace, D and an auto-repeated Delete release all leave the three selected entries in place.
TEST_F(FileListTest, OtherKeysAndRepeatsRemoveNothing) {
    fillWith(3);
    m_list.selectAll();
    releaseKey(Qt::Key_Backspace, Qt::NoModifier);
    releaseKey(Qt::Key_D, Qt::NoModifier);
    releaseKey(Qt::Key_Delete, Qt::NoModifier, true);
    EXPECT_EQ(m_list.entries().size(), 3u);
}

// Clearing ignores the selection, empties the model as well as the entries, and keeps the column
// filling the list. Clearing an already empty list is accepted.
TEST_F(FileListTest, ClearEmptiesTheList) {
    fillWith(4);
    m_list.selectAll();
    m_list.clearEntries();
    EXPECT_THAT(m_list.entries(), IsEmpty());
    EXPECT_EQ(m_list.model()->rowCount(), 0);
    expectColumnFillsList();
    m_list.clearEntries();
    EXPECT_THAT(m_list.entries(), IsEmpty());
}

// The vertical scroll bar comes with a long list and goes with a short one; the column follows
// the visible width each time, and no horizontal scroll bar ever shows.
TEST_F(FileListTest, ColumnFollowsTheVerticalScrollBar) {
    QScrollBar* vertical = m_list.verticalScrollBar();
    // The list shows or hides its scroll bar in a pass of its own, after the change.
    const auto settle = [this, vertical](bool scrolls) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return vertical->isVisible() == scrolls; }));
        EXPECT_FALSE(m_list.horizontalScrollBar()->isVisible());
        expectColumnFillsList();
    };
    // Sixty rows cannot fit in the list's 200 pixels of height, so the scroll bar appears.
    // Deselecting row 0 before removing everything else leaves one row, which fits.
    fillWith(60);
    settle(true);
    m_list.selectAll();
    m_list.selectionModel()->select(m_list.model()->index(0, 0),
                                    QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_list.removeSelected();
    settle(false);
    fillWith(60);
    settle(true);
    m_list.clearEntries();
    settle(false);
}

// Three typed choices are tried: one name, a quoted list whose entries come back in typed order,
// and nullptr, which closes the dialog without choosing and so adds nothing. Entries added through
// the dialog are never left selected.
TEST_F(FileListTest, AddFilesTakesTheDialogsChoice) {
    for (const char* name : {"a.wav", "b.wv", "c.wav"})
        m_files.write(name);
    struct Case {
        const char* typed;
        Paths added;
    };
    const Case cases[] = {
        {"b.wv", {"b.wv"}},
        {"\"c.wav\" \"a.wav\" \"b.wv\"", {"c.wav", "a.wav", "b.wv"}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancelled");
        QWidget* owner = nullptr;
        QStringList offered;
        // The runner takes the place of running the dialog. It captures c and the outputs by
        // reference, and its return value is what addFiles receives as the dialog's result.
        f_commdlg::setDialogRunner([&](QFileDialog& dialog) {
            owner = dialog.parentWidget();
            offered = comboTexts(dialog);
            if (c.typed)
                typeAndOpen(dialog, m_files.path(), c.typed);
            return dialog.result();
        });
        m_list.clearEntries();
        m_list.addFiles();
        // The dialog's parent is the window, not the list.
        EXPECT_EQ(owner, &m_window);
        EXPECT_THAT(offered, offersTrackFileTypes());
        EXPECT_EQ(shownNames(), c.added);
        EXPECT_THAT(m_list.entries(),
                    Each(::testing::Field(&ListEntry::Tag, m_files.path() + "/")));
        EXPECT_THAT(m_list.selectionModel()->selectedRows(), IsEmpty());
    }
}

TEST_F(FileListTest, AddFilesCentresTheDialogOnTheScreen) {
    QRect placed;
    f_commdlg::setDialogRunner([&placed](QFileDialog& dialog) {
        dialog.show();
        placed = dialog.frameGeometry();
        dialog.reject();
        return dialog.result();
    });
    // Moving the window shows that the dialog's place does not depend on it. The dialog is centred
    // on the primary screen using its own frame size.
    m_window.move(3, 5);
    m_list.addFiles();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const f_commdlg::WindowPosition expected = f_commdlg::centreOnScreen(
        screen.width(), screen.height(), {0, 0, placed.width(), placed.height()});
    EXPECT_EQ(placed.topLeft(), QPoint(expected.x, expected.y));
}

// The same file, once dropped and once chosen in the dialog, gives two separate entries.
TEST_F(FileListTest, SameFileAddedTwiceGivesTwoEntries) {
    const std::string track = m_files.write("a.wav");
    drop({track});
    f_commdlg::setDialogRunner([this](QFileDialog& dialog) {
        typeAndOpen(dialog, m_files.path(), "a.wav");
        return dialog.result();
    });
    m_list.addFiles();
    EXPECT_THAT(fullPaths(), ElementsAre(track, track));
}

namespace {

// Every path here is relative to the scratch folder. The test joins it with m_files before
// dropping or comparing.
struct LineBreakDrop {
    const char* label;
    Paths files;   // made in the scratch folder
    Paths dropped; // dropped, within the scratch folder
    Paths added;   // the entries, within the scratch folder
    std::vector<std::string> messages;
};

constexpr const char* kTwoLeftOut = "2 files were not added to the list: their names hold a line "
                                    "break, which the job's list of files can't carry.";
constexpr const char* kOneLeftOut = "1 file was not added to the list: its name holds a line "
                                    "break, which the job's list of files can't carry.";

} // namespace

// The job's list takes one path per line: a name holding a line break is left out, and one
// message per drop says how many were.
TEST_F(FileListTest, DroppedNamesWithALineBreakAreLeftOutWithOneMessage) {
    // Both \n and \r count as line breaks. In "a folder's own name" the break sits in the folder's
    // name, so both of its files are left out and are counted as two files, while good.wav is
    // still added. "none" expects no message at all.
    const LineBreakDrop drops[] = {
        {"files",
         {"a\nb.wav", "good.wav", "c\r.wv"},
         {"a\nb.wav", "good.wav", "c\r.wv"},
         {"good.wav"},
         {kTwoLeftOut}},
        {"one file", {"\n-x.wav"}, {"\n-x.wav", "good.wav"}, {"good.wav"}, {kOneLeftOut}},
        {"in a folder",
         {"d/x\n.wav", "d/\nlead.wav", "d/fine.wv"},
         {"d"},
         {"d/fine.wv"},
         {kTwoLeftOut}},
        {"a folder's own name",
         {"odd\rd/1.wav", "odd\rd/2.wv"},
         {"odd\rd", "good.wav"},
         {"good.wav"},
         {kTwoLeftOut}},
        {"none", {"fine.wav"}, {"fine.wav"}, {"fine.wav"}, {}},
    };
    // good.wav is written once, up front, because several cases drop it alongside their own files.
    m_files.write("good.wav");
    for (const LineBreakDrop& d : drops) {
        SCOPED_TRACE(d.label);
        for (const std::string& file : d.files)
            m_files.write(file);
        // Every case starts from an empty list and no messages, since files written by earlier
        // cases stay in the scratch folder.
        m_list.clearEntries();
        m_messages.clear();
        Paths dropped;
        for (const std::string& path : d.dropped)
            dropped.push_back(m_files / path);
        dropPaths(dropped);
        Paths added;
        for (const std::string& path : d.added)
            added.push_back(m_files / path);
        EXPECT_EQ(fullPaths(), added);
        EXPECT_EQ(m_messages, d.messages);
    }
}

// Choosing files through the dialog follows the same rule: a name holding a line break is left
// out, and a single message gives the count.
TEST_F(FileListTest, AddFilesLeavesOutNamesWithALineBreakWithOneMessage) {
    for (const char* name : {"a.wav", "b\nc.wav", "d\re.wv"})
        m_files.write(name);
    struct Case {
        QString typed;
        Paths added;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"\"a.wav\" \"b\nc.wav\" \"d\re.wv\"", {"a.wav"}, {kTwoLeftOut}},
        {"b\nc.wav", {}, {kOneLeftOut}},
        {"a.wav", {"a.wav"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f_commdlg::setDialogRunner([&](QFileDialog& dialog) {
            typeAndOpen(dialog, m_files.path(), c.typed);
            return dialog.result();
        });
        m_list.clearEntries();
        m_messages.clear();
        m_list.addFiles();
        EXPECT_EQ(shownNames(), c.added);
        EXPECT_EQ(m_messages, c.messages);
    }
}

// A name that is not UTF-8 comes with the very bytes the file manager's URI list encodes, and the
// list shows it with the replacement character where a byte can't be read.
TEST_F(FileListTest, DroppedNamesThatAreNotUtf8KeepTheirBytes) {
    // Of these three names, only the third is valid UTF-8.
    const std::string cafe = m_files.write("Caf\xe9.wav");
    const std::string summer = m_files.makeFolder("\xe9t\xe9");
    m_files.write("\xe9t\xe9/ch\xe2teau.wv");
    const std::string utf8 = m_files.write("Caf\xc3\xa9 au lait.wav");
    dropPaths({cafe, summer, utf8});
    // The stored paths keep every byte exactly, including the folder's bytes in the Tag.
    ASSERT_THAT(fullPaths(), ElementsAre(cafe, summer + "/ch\xe2teau.wv", utf8));
    EXPECT_EQ(m_list.entries()[1].Tag, summer + "/");
    // The shown names differ from the stored ones only where a byte cannot be read, and the third
    // name is shown as it is stored.
    EXPECT_THAT(shownNames(), ElementsAre("Caf\xef\xbf\xbd.wav", "ch\xef\xbf\xbdteau.wv",
                                          "Caf\xc3\xa9 au lait.wav"));
    EXPECT_THAT(m_messages, IsEmpty());
}
