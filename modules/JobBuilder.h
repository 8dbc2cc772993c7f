// What "Go" does: turns the file list and the active tab's settings into the job files and starts
// the job.
#pragma once

#include "ListEntry.h"
#include "Result.h"
#include "Translation.h"
#include "WavPackVersion.h"
#include "platform.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace JobBuilder {

// What each job takes from its page; which control gives each value is the window's business.
// The options every job has:
struct CommonOptions {
    bool deleteSource = false;
    bool copyTimeStamp = false;
    bool yesToOverwrite = false;
    bool useExtraOptions = false;
    std::string extraOptions;
    std::string outputFolder;
};

// The "Normal" mode, and no mode at all, add no switch.
struct LosslessTab {
    bool veryFast = false;
    bool fast = false;
    bool high = false;
    bool selfExtracting = false;
    bool rawMode = false;
    std::string rawFormat; // the raw-mode list's entry, "stereo" or "mono"
    CommonOptions common;
};

struct HybridTab {
    std::string bitrate; // as typed
    bool highQuality = false;
    bool correctionFile = false;
    bool selfExtracting = false;
    CommonOptions common;
};

struct UnpackTab {
    bool verifyOnly = false;
    CommonOptions common;
};

// The active job page with its values; index() is the page's index.
using ActiveTab = std::variant<LosslessTab, HybridTab, UnpackTab>;

// The cleaned texts of the active tab's output-folder and extra-options boxes.
struct CleanedBoxes {
    std::string outputFolder;
    std::string extraOptions;
    bool operator==(const CleanedBoxes&) const = default;
};

// The messages a run can end with.
inline constexpr const char* kNothingToDo = N_("Nothing to do!");
inline constexpr const char* kEnterBitrate = N_("Please enter the bitrate.");
// A text the job passes on can't hold a line break: the list files take one line for it, and in
// the script it would start a command of its own.
inline constexpr const char* kOutputFolderLineBreak =
    N_("The output directory can't hold a line break.");
inline constexpr const char* kExtraOptionsLineBreak =
    N_("The extra options can't hold a line break.");
inline constexpr const char* kBitrateLineBreak = N_("The bitrate can't hold a line break.");
// The batch file passes these texts to the tool; the command interpreter reads it in the console's
// code page.
inline constexpr const char* kExtraOptionsCodePage =
    N_("The extra options hold letters that the command interpreter can't read on this system.");
inline constexpr const char* kBitrateCodePage =
    N_("The bitrate holds letters that the command interpreter can't read on this system.");

// Starts the job script in a console window titled as given.
using ScriptStarter =
    std::function<Status(const std::string& scriptPath, const std::string& title)>;

// Everything one run needs beyond the controls, and the seams through which it acts.
struct JobEnvironment {
    std::string programFolder;        // without a trailing separator
    std::string temporaryFolder;      // ending in its separator; empty when there is none
    std::string whyNoTemporaryFolder; // the reason, when it is empty
    platform::ScriptKind scriptKind = platform::kScriptKind;
    bool isNTFamily = false; // its console closes when the batch file ends
    std::function<void(const std::string& text)> showMessage;
    ScriptStarter startScript;
};

// The running program's environment: its folders, the system's answers and the console start.
// The message box is the window's to supply.
JobEnvironment systemEnvironment(std::function<void(const std::string& text)> showMessage);

// Who starts the job script in place of the console window in the program's environment (the
// windows' tests watch their jobs through it); an empty function restores the console.
void setScriptStarter(ScriptStarter starter);

// How one run ended, for the window to act on.
struct JobOutcome {
    std::optional<CleanedBoxes> cleaned; // written back into the active tab's boxes when set
    bool started = false;                // the focus moves to the list only then
};

// One press of "Go".
JobOutcome runJob(std::span<const ListEntry> entries, const ActiveTab& tab,
                  const JobEnvironment& environment);

// A text in one of the system's code pages; nothing when the page can't hold it.
using CodePageText = std::function<std::optional<std::string>(std::string_view text)>;

// What a run writes, worked out without touching any file.
struct JobContext {
    std::string programFolder;
    std::string temporaryFolder;
    platform::ScriptKind scriptKind = platform::ScriptKind::Batch;
    std::optional<std::string> toolCommand;  // how the script names the tool; nothing when missing
    WavPackVersion::ToolVersion toolVersion; // which command line the tool speaks
    bool pause = false;                      // the batch script waits for a key at its end
    // How the tools and the command interpreter read text on this system.
    CodePageText ansiText = platform::inAnsiCodePage;
    CodePageText consoleText = platform::inConsoleCodePage;
    std::size_t toolPathLimit = platform::kToolPathLimit;
};
struct JobPlan {
    // Shown before anything is written; then the run ends. For a text the job can't pass on, or a
    // job the tool can't do.
    std::optional<std::string> refusal;
    // The bytes of "filelist.tmp" before the writer's CR LF: in the ANSI code page where it holds
    // every name, else UTF-8 behind its byte-order mark, which WavPack 5 reads as such.
    std::string listText;
    std::optional<std::string>
        stopMessage; // shown once "filelist.tmp" is written; then the run ends
    std::optional<CleanedBoxes> cleaned;
    std::optional<std::string> outdirText; // "outdir.tmp" when the output folder is used, as read
    std::string scriptName;                // "go.bat" or "go.sh"
    // The batch file before the writer's CR LF, in the console's code page, or the whole shell
    // script.
    std::string scriptText;
};
JobPlan planJob(std::span<const ListEntry> entries, const ActiveTab& tab,
                const JobContext& context);

// The title of the job's console window: the program's and the tool's name.
std::string consoleTitle(const ActiveTab& tab);

// The text in single quotes, so the shell takes it as one word exactly as it stands.
std::string shellQuote(std::string_view text);

} // namespace JobBuilder
