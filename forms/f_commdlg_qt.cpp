// The open-file dialog on screen: Qt's file dialog, run from the module's request record.
#include "f_commdlg_qt.h"

#include "DialogMemory.h"
#include "Translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace f_commdlg {

namespace {

DialogRunner& dialogRunner() {
    static DialogRunner runner;
    return runner;
}

CreateQuestion& createQuestion() {
    static CreateQuestion question;
    return question;
}

int runDialog(QFileDialog& dialog) {
    return dialogRunner() ? dialogRunner()(dialog) : dialog.exec();
}

bool askToCreate(QWidget* dialog, const QString& path) {
    if (createQuestion())
        return createQuestion()(dialog, path);
    const QString text =
        QString::fromStdString(translated("%1$s\nThis file does not exist.\nCreate the file?",
                                          {QFileInfo(path).fileName().toStdString()}));
    return QMessageBox::question(dialog, dialog->windowTitle(), text) == QMessageBox::Yes;
}

// A pattern list such as "*.wv;*.wav" as Qt's filter takes it; "*.*" means every name, as on
// Windows, also names without a dot.
QString qtPatterns(const std::string& pattern) {
    QStringList patterns = QString::fromLocal8Bit(pattern).split(';');
    for (QString& one : patterns) {
        if (one == "*.*")
            one = "*";
    }
    return patterns.join(' ');
}

// Qt reads the patterns from the last brackets, which the dialog then hides, so the
// description is shown as it stands.
QStringList qtNameFilters(const std::string& filterList) {
    QStringList filters;
    for (const FilterItem& item : filterItems(filterList))
        filters << QString::fromLocal8Bit(item.description) + " (" + qtPatterns(item.pattern) + ")";
    return filters;
}

WindowRect rectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

std::string bytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The choice in the system dialog's reply form, so one reading serves every system.
DialogReply replyOf(const QStringList& files) {
    DialogReply reply;
    reply.accepted = !files.isEmpty();
    if (files.size() == 1) {
        const std::string name = bytesOf(QFileInfo(files.front()).fileName());
        reply.fileBuffer = bytesOf(files.front()) + '\0';
        reply.fileOffset = reply.fileBuffer.size() - 1 - name.size();
        reply.fileTitle = name + '\0';
    } else if (files.size() > 1) {
        const QDir folder = QFileInfo(files.front()).absoluteDir();
        reply.fileBuffer = bytesOf(folder.absolutePath()) + '\0';
        for (const QString& file : files)
            reply.fileBuffer += bytesOf(folder.relativeFilePath(file)) + '\0';
        reply.fileBuffer += '\0';
    }
    return reply;
}

// One typed name of a file that is not there yet, in a folder that is.
bool isNewFile(const QStringList& files) {
    return files.size() == 1 && !QFileInfo::exists(files.front()) &&
           QFileInfo(files.front()).absoluteDir().exists();
}

class OpenFileDialog : public QFileDialog {
public:
    OpenFileDialog(QWidget* owner, const DialogRequest& request, bool centreOverOwner)
        : QFileDialog(owner), m_owner(owner), m_centreOverOwner(centreOverOwner),
          m_createPrompt(request.flags & kCreatePrompt) {
        setOption(DontUseNativeDialog);
        setOption(HideNameFilterDetails);
        setOption(DontResolveSymlinks, request.flags & kNoDereferenceLinks);
        setFileMode(request.flags & kAllowMultiSelect ? ExistingFiles : ExistingFile);
        setWindowTitle(QString::fromLocal8Bit(request.title));
        const QStringList filters = qtNameFilters(request.filter);
        setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= std::size_t(filters.size()))
            selectNameFilter(filters.at(int(request.filterIndex) - 1));
        if (m_createPrompt)
            allowNewFiles();
    }

    // The chosen filter counted from 1, as the request record keeps it.
    // The filter list itself tells it, since with hidden details Qt names the chosen filter by
    // its description only.
    std::uint32_t chosenFilterIndex() const {
        const auto* filterList = findChild<QComboBox*>("fileTypeCombo");
        return filterList ? static_cast<std::uint32_t>(filterList->currentIndex() + 1) : 0;
    }

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (m_createPrompt && isNewFile(files)) {
            if (askToCreate(this, files.front()))
                done(Accepted);
            return;
        }
        QFileDialog::accept();
    }

    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        if (!std::exchange(m_placed, true))
            move(placement());
    }

private:
    // Qt's dialog offers "Open" for existing files only; a new name must reach accept() too.
    // This runs after Qt's own update of the button on every change of the typed name.
    void allowNewFiles() {
        auto* nameEdit = findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        if (!nameEdit || !buttons)
            return;
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        connect(nameEdit, &QLineEdit::textChanged, this, [this, open] {
            if (isNewFile(selectedFiles()))
                open->setEnabled(true);
        });
    }

    QPoint placement() const {
        const WindowRect dialog = rectOf(frameGeometry());
        WindowPosition place;
        if (m_centreOverOwner && m_owner) {
            place = centreOverOwner(rectOf(m_owner->window()->frameGeometry()), dialog);
        } else {
            const QSize screen = QGuiApplication::primaryScreen()->size();
            place = centreOnScreen(screen.width(), screen.height(), dialog);
        }
        return {place.x, place.y};
    }

    QWidget* m_owner;
    bool m_centreOverOwner;
    bool m_createPrompt;
    bool m_placed = false;
};

} // namespace

FileDialogResult ShowOpenDialog(QWidget* owner, std::string_view filterText, bool centreOverOwner) {
    prepareRequest(requestRecord(), filterText);
    return RunFileDialog(owner, centreOverOwner);
}

FileDialogResult RunFileDialog(QWidget* owner, bool centreOverOwner) {
    DialogRequest& request = requestRecord();
    setRunOptions(request);
    DialogMemory::keepWithOurSettings();
    OpenFileDialog dialog(owner, request, centreOverOwner);
    if (runDialog(dialog) != QDialog::Accepted)
        return readReply({});
    request.filterIndex = dialog.chosenFilterIndex();
    return readReply(replyOf(dialog.selectedFiles()));
}

void setDialogRunner(DialogRunner runner) {
    dialogRunner() = std::move(runner);
}

void setCreateQuestion(CreateQuestion question) {
    createQuestion() = std::move(question);
}

} // namespace f_commdlg
