// What "Go" does: turns the file list and the active tab's settings into the job files and starts
// the job.
#include "JobBuilder.h"

#include "OSversion.h"
#include "WindowDescription.h"
#include "f_INI.h"
#include "m_Main.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace JobBuilder {

namespace {

using platform::ScriptKind;
using WavPackVersion::ToolVersion;

template <class... Visitors> struct Overloaded : Visitors... { using Visitors::operator()...; };
// Clang before 17 does not deduce an aggregate's arguments by itself.
template <class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

constexpr const char* kListFile = "filelist.tmp";
constexpr const char* kOutdirFile = "outdir.tmp";
constexpr const char* kCrLf = "\r\n";

std::string scriptFileName(ScriptKind kind) {
    return kind == ScriptKind::Batch ? "go.bat" : "go.sh";
}

// Unpacking takes the unpacker; both other jobs pack.
std::string toolNameOf(const ActiveTab& tab) {
    return std::holds_alternative<UnpackTab>(tab) ? "wvunpack" : "wavpack";
}

std::string toolFile(const std::string& name, ScriptKind kind) {
    return kind == ScriptKind::Batch ? name + ".exe" : name;
}

// Every switch ends in one blank; extra options follow the switches when ticked and not empty.
void appendIf(std::string& switches, bool condition, std::string_view text) {
    if (condition)
        (switches += text) += ' ';
}
template <class Tab> void appendExtraOptions(std::string& switches, const Tab& tab) {
    appendIf(switches, tab.common.useExtraOptions && !tab.common.extraOptions.empty(),
             tab.common.extraOptions);
}

// The raw-audio switch for each text of the list. WavPack 5 and later spell out the format (44.1
// kHz and 16 bits, stereo unless said otherwise); the first generation took the number of channels.
struct RawSwitch {
    std::string_view listText;
    std::string_view designSwitch;
    std::string_view modernSwitch;
};
constexpr RawSwitch kRawSwitches[] = {{"mono", "-r1", "--raw-pcm=44100,16,1"},
                                      {"stereo", "-r2", "--raw-pcm"}};

std::string switchString(const LosslessTab& tab, const ToolVersion& version) {
    const bool modern = WavPackVersion::speaksModernCommandLine(version);
    std::string switches;
    appendIf(switches, tab.veryFast, "-ff");
    appendIf(switches, tab.fast, "-f");
    appendIf(switches, tab.high, "-h");
    appendIf(switches, tab.common.deleteSource, "-d");
    appendIf(switches, tab.selfExtracting, "-e");
    appendIf(switches, tab.common.copyTimeStamp, "-t");
    appendIf(switches, tab.common.yesToOverwrite, "-y");
    for (const RawSwitch& raw : kRawSwitches)
        appendIf(switches, tab.rawMode && tab.rawFormat == raw.listText,
                 modern ? raw.modernSwitch : raw.designSwitch);
    appendExtraOptions(switches, tab);
    return switches;
}

std::string switchString(const HybridTab& tab) {
    std::string switches;
    appendIf(switches, true, "-b" + tab.bitrate);
    appendIf(switches, tab.highQuality, "-h");
    appendIf(switches, tab.correctionFile, "-c");
    appendIf(switches, tab.selfExtracting, "-e");
    appendIf(switches, tab.common.deleteSource, "-d");
    appendIf(switches, tab.common.copyTimeStamp, "-t");
    appendIf(switches, tab.common.yesToOverwrite, "-y");
    appendExtraOptions(switches, tab);
    return switches;
}

std::string switchString(const UnpackTab& tab) {
    std::string switches;
    appendIf(switches, tab.verifyOnly, "-v");
    appendIf(switches, !tab.verifyOnly && tab.common.deleteSource, "-d");
    appendIf(switches, !tab.verifyOnly && tab.common.copyTimeStamp, "-t");
    appendIf(switches, !tab.verifyOnly && tab.common.yesToOverwrite, "-y");
    appendExtraOptions(switches, tab);
    return switches;
}

// Verifying writes nothing, so it has no output folder.
template <class Tab> bool outputFolderUsed(const Tab& tab) {
    if constexpr (std::is_same_v<Tab, UnpackTab>)
        return !tab.common.outputFolder.empty() && !tab.verifyOnly;
    else
        return !tab.common.outputFolder.empty();
}

bool selfExtractingAsked(const ActiveTab& tab) {
    return std::visit(Overloaded{[](const UnpackTab&) { return false; },
                                 [](const auto& packing) { return packing.selfExtracting; }},
                      tab);
}

// WavPack 5 dropped self-extracting executables; the job is refused before it could delete a source
// file or pack half of the list.
std::optional<std::string> selfExtractingRefusal(const ActiveTab& tab, const ToolVersion& version) {
    if (!WavPackVersion::speaksModernCommandLine(version) || !selfExtractingAsked(tab))
        return std::nullopt;
    return translated("%1$s cannot create self-extracting executables. Untick \"%2$s\" to go on.",
                      {version.text, WindowDescription::plainCaption(translated(
                                         WindowDescription::controlNamed("chkSelf")->caption))});
}

// A text the job passes on, with the message that refuses a line break in it, and for a text that
// the batch file holds, the one that refuses letters its reader can't take.
struct PassedText {
    const std::string& text;
    const char* lineBreakMessage;
    const char* codePageMessage = nullptr;
};

template <class Tab> std::vector<PassedText> passedTexts(Tab& tab) {
    std::vector<PassedText> texts;
    if constexpr (std::is_same_v<Tab, HybridTab>)
        texts.push_back({tab.bitrate, kBitrateLineBreak, kBitrateCodePage});
    if (outputFolderUsed(tab))
        texts.push_back({tab.common.outputFolder, kOutputFolderLineBreak});
    if (tab.common.useExtraOptions)
        texts.push_back({tab.common.extraOptions, kExtraOptionsLineBreak, kExtraOptionsCodePage});
    return texts;
}

std::vector<PassedText> passedTextsOf(ActiveTab& cleanedTab) {
    return std::visit([](auto& t) { return passedTexts(t); }, cleanedTab);
}

std::optional<std::string> lineBreakRefusal(ActiveTab& cleanedTab) {
    for (const PassedText& passed : passedTextsOf(cleanedTab))
        if (m_Main::holdsLineBreak(passed.text))
            return translated(passed.lineBreakMessage);
    return std::nullopt;
}

// A tool before WavPack 5 takes its command line and its files in the ANSI code page only; the
// command interpreter reads the batch file in the console's.
bool readsOnlyAnsi(const JobContext& context) {
    return context.toolCommand && !WavPackVersion::speaksModernCommandLine(context.toolVersion);
}

std::string toolLabel(const JobContext& context, const ActiveTab& tab) {
    return context.toolVersion.text.empty()
               ? translated("This %1$s, older than WavPack 5,",
                            {toolFile(toolNameOf(tab), context.scriptKind)})
               : context.toolVersion.text;
}

// The first of some entries, by its path, and how many there are.
struct PickedEntries {
    std::string firstPath;
    std::size_t count = 0;

    void add(const std::string& path) {
        if (count++ == 0)
            firstPath = path;
    }
};

// What the tool and the command interpreter can't receive, refused before anything is written.
std::optional<std::string> readerRefusal(std::span<const ListEntry> entries, ActiveTab& cleanedTab,
                                         const JobContext& context) {
    const bool ansiOnly = readsOnlyAnsi(context);
    const std::string label = toolLabel(context, cleanedTab);
    for (const PassedText& passed : passedTextsOf(cleanedTab)) {
        if (passed.codePageMessage &&
            (!context.consoleText(passed.text) || (ansiOnly && !context.ansiText(passed.text))))
            return translated(passed.codePageMessage);
        if (!passed.codePageMessage && ansiOnly && !context.ansiText(passed.text))
            return translated("%1$s can't read the output directory's name on this system. "
                              "WavPack 5 and later read every name.",
                              {label});
    }
    if (ansiOnly && !context.ansiText(context.temporaryFolder))
        return translated("%1$s can't read the name of the temporary folder, %2$s, on this "
                          "system. WavPack 5 and later read every name.",
                          {label, context.temporaryFolder});
    if (!context.toolCommand)
        return std::nullopt;
    // The tool's limit counts the bytes it reads: UTF-8 for WavPack 5, else the ANSI code page.
    PickedEntries tooLong;
    PickedEntries unreadable;
    for (const ListEntry& entry : entries) {
        const std::string path = entry.Tag + entry.Text;
        const std::optional<std::string> ansi =
            ansiOnly ? context.ansiText(path) : std::optional<std::string>();
        if (ansiOnly && !ansi)
            unreadable.add(path);
        else if ((ansi ? ansi->size() : path.size()) > context.toolPathLimit)
            tooLong.add(path);
    }
    if (tooLong.count > 0)
        return translated("%1$s of the files have paths longer than %2$s takes (%3$s bytes); "
                          "the first: %4$s. Move them to a shorter folder.",
                          {std::to_string(tooLong.count),
                           toolFile(toolNameOf(cleanedTab), context.scriptKind),
                           std::to_string(context.toolPathLimit), tooLong.firstPath});
    if (unreadable.count > 0)
        return translated("%1$s can't read the names of %2$s of the files on this system; the "
                          "first: %3$s. WavPack 5 and later read every name.",
                          {label, std::to_string(unreadable.count), unreadable.firstPath});
    return std::nullopt;
}

bool bitrateMissing(const ActiveTab& tab) {
    const auto* hybrid = std::get_if<HybridTab>(&tab);
    return hybrid && hybrid->bitrate.empty();
}

std::string listText(std::span<const ListEntry> entries) {
    std::size_t size = 0;
    for (const auto& entry : entries)
        size += entry.Tag.size() + entry.Text.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& entry : entries)
        ((text += entry.Tag) += entry.Text) += kCrLf;
    return text;
}

// A list or output-folder file as the tool reads it: in the ANSI code page where that holds the
// text, as every WavPack reads it; else UTF-8 behind the byte-order mark, which WavPack 5 reads as
// such (a tool that can't was refused before).
std::string toolFileBytes(const std::string& text, const JobContext& context) {
    if (auto ansi = context.ansiText(text))
        return std::move(*ansi);
    return "\xEF\xBB\xBF" + text;
}

// A batch file reads "%" as the start of a variable, even between quotes; doubled, it stands for
// itself (a folder such as "100% Live" would lose it).
std::string batchText(std::string text) {
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
        text.insert(at, 1, '%');
    return text;
}

// The command interpreter splits an unquoted argument at blanks and acts on its command
// characters (a folder such as "R&D" would end the command), so only then is it quoted.
std::string batchArgument(const std::string& argument) {
    const std::string text = batchText(argument);
    return argument.find_first_of(" &|<>^()") == std::string::npos ? text : '"' + text + '"';
}

// An "@" argument of the batch file. The temporary folder is spelled out where the console's code
// page holds it; else the batch file names it as its own folder, where it stands.
std::string batchFileArgument(const JobContext& context, const char* file) {
    if (context.consoleText(context.temporaryFolder))
        return batchArgument("@" + context.temporaryFolder + file);
    return "\"@%~dp0" + std::string(file) + "\"";
}

std::string jobLine(const JobContext& context, const std::string& switches, bool withOutdir) {
    std::string line = *context.toolCommand + " " + switches;
    if (context.scriptKind == ScriptKind::Batch) {
        line += batchFileArgument(context, kListFile);
        if (withOutdir)
            line += " " + batchFileArgument(context, kOutdirFile);
    } else {
        line += shellQuote("@" + context.temporaryFolder + kListFile);
        if (withOutdir)
            line += " -o " + shellQuote("@" + context.temporaryFolder + kOutdirFile);
    }
    return line;
}

// The batch file in the console's code page. A program folder that page can't spell is reached
// through the variable the console start sets; every other text in it was checked before.
std::string batchScript(const JobContext& context, const std::string& line) {
    const std::string& folder = context.programFolder;
    const std::string target = context.consoleText(folder)
                                   ? batchText(folder)
                                   : "%" + std::string(platform::kProgramFolderVariable) + "%";
    std::string script = "@echo off" + std::string(kCrLf);
    // The command interpreter takes no network folder (\\server\share) as its current folder;
    // pushd maps the share to a free drive letter and changes to the folder there, and popd
    // gives the letter back once the tool is done.
    const bool networkFolder = folder.rfind("\\\\", 0) == 0;
    if (networkFolder)
        script += "pushd \"" + target + "\"" + kCrLf;
    else
        script += folder.substr(0, 2) + kCrLf + "cd \"" + target + "\"" + kCrLf;
    script += line + kCrLf + "echo." + kCrLf;
    if (networkFolder)
        script += "popd" + std::string(kCrLf);
    if (context.pause)
        script += "pause";
    return context.consoleText(script).value_or(script);
}

std::string shellScript(const JobContext& context, const std::string& line) {
    return "#!/bin/sh\ncd " + shellQuote(context.programFolder) + "\n" + line + "\necho\n";
}

// The tool as the script names it, and the file that it is.
struct LocatedTool {
    std::string command;
    std::string path;
};

// Where the script finds the tool, or nothing when it is not there.
std::optional<LocatedTool> locateTool(const JobEnvironment& environment, const std::string& name) {
    const std::string file = toolFile(name, environment.scriptKind);
    if (environment.scriptKind == ScriptKind::Batch) {
        const std::string path = environment.programFolder + "\\" + file;
        if (!m_Main::FileExists(path))
            return std::nullopt;
        return LocatedTool{name, path};
    }
    const auto found = platform::findTool(file, environment.programFolder);
    if (!found)
        return std::nullopt;
    // The script runs in the program folder; a tool found elsewhere comes from the search path.
    const bool local = *found == environment.programFolder + "/" + file;
    return LocatedTool{local ? "./" + file : file, *found};
}

std::string writeFailed(const Status& status) {
    return translated("The job files could not be written: %1$s.", {status.reason()});
}

} // namespace

std::string shellQuote(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

JobPlan planJob(std::span<const ListEntry> entries, const ActiveTab& tab,
                const JobContext& context) {
    JobPlan plan;
    ActiveTab cleanedTab = tab;
    const CleanedBoxes cleaned = std::visit(
        [](auto& t) {
            t.common.outputFolder = m_Main::CleanString(t.common.outputFolder);
            t.common.extraOptions = m_Main::CleanString(t.common.extraOptions);
            return CleanedBoxes{t.common.outputFolder, t.common.extraOptions};
        },
        cleanedTab);
    plan.refusal = lineBreakRefusal(cleanedTab);
    if (!plan.refusal)
        plan.refusal = selfExtractingRefusal(cleanedTab, context.toolVersion);
    if (!plan.refusal)
        plan.refusal = readerRefusal(entries, cleanedTab, context);
    if (plan.refusal)
        return plan;
    plan.listText = toolFileBytes(listText(entries), context);
    plan.scriptName = scriptFileName(context.scriptKind);
    if (!context.toolCommand) {
        plan.stopMessage =
            translated("%1$s not found!", {toolFile(toolNameOf(tab), context.scriptKind)});
        return plan;
    }
    plan.cleaned = cleaned;
    if (bitrateMissing(cleanedTab)) {
        plan.stopMessage = translated(kEnterBitrate);
        return plan;
    }
    const std::string switches =
        std::visit(Overloaded{[&context](const LosslessTab& t) {
                                  return switchString(t, context.toolVersion);
                              },
                              [](const auto& t) { return switchString(t); }},
                   cleanedTab);
    if (std::visit([](const auto& t) { return outputFolderUsed(t); }, cleanedTab))
        plan.outdirText = toolFileBytes(plan.cleaned->outputFolder, context);
    const std::string line = jobLine(context, switches, plan.outdirText.has_value());
    plan.scriptText = context.scriptKind == ScriptKind::Batch ? batchScript(context, line)
                                                              : shellScript(context, line);
    return plan;
}

std::string consoleTitle(const ActiveTab& tab) {
    constexpr const char* kEnDashUtf8 = "\xE2\x80\x93";
    return std::string(f_INI::kProgramTitle) + " " + kEnDashUtf8 + " " + toolNameOf(tab);
}

namespace {

// The folder in the temporary folder that holds the numbered folders of the jobs that start while
// an earlier job's console may still read the files in the temporary folder itself.
constexpr const char* kJobsFolder = "Quendral";

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder + name + platform::kSeparator;
}

// Removes the numbered job folders that no console holds any more, with the job files in them,
// and the folder of them once it is empty.
void removeUnheldJobFolders(const std::string& temporaryFolder, ScriptKind kind) {
    const std::string jobs = inFolder(temporaryFolder, kJobsFolder);
    for (const platform::FoundEntry& entry : platform::findFiles(jobs + "*")) {
        if (!entry.directory || entry.name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string folder = inFolder(jobs, entry.name);
        if (const auto hold = platform::JobFolderHold::take(folder)) {
            for (const std::string& file :
                 {std::string(kListFile), std::string(kOutdirFile), scriptFileName(kind)})
                (void)platform::deleteFile(folder + file);
            (void)platform::removeFolder(folder);
        }
    }
    (void)platform::removeFolder(jobs);
}

// The folder of a job's files, held until the job's console has them.
struct HeldFolder {
    std::string path;
    std::unique_ptr<platform::JobFolderHold> hold;
};

// The temporary folder itself while no earlier job's console may still read the files there, so
// that a job started alone has its files where they always were; else the first numbered folder
// that no console holds. A command interpreter reads a running batch file from where it got to,
// and a tool its list when it starts: new files under an earlier job would change that job.
HeldFolder heldJobFolder(const std::string& temporaryFolder, ScriptKind kind) {
    removeUnheldJobFolders(temporaryFolder, kind);
    if (auto hold = platform::JobFolderHold::take(temporaryFolder))
        return {temporaryFolder, std::move(hold)};
    const std::string jobs = inFolder(temporaryFolder, kJobsFolder);
    for (int number = 1;; ++number) {
        const std::string folder = inFolder(jobs, std::to_string(number));
        (void)platform::makeFolder(folder);
        if (auto hold = platform::JobFolderHold::take(folder))
            return {folder, std::move(hold)};
    }
}

ScriptStarter& scriptStarter() {
    static ScriptStarter starter = platform::startConsole;
    return starter;
}

} // namespace

void setScriptStarter(ScriptStarter starter) {
    scriptStarter() = starter ? std::move(starter) : ScriptStarter(platform::startConsole);
}

JobEnvironment systemEnvironment(std::function<void(const std::string& text)> showMessage) {
    JobEnvironment environment;
    environment.programFolder = platform::programFolder();
    environment.temporaryFolder = m_Main::GetTempDir(&environment.whyNoTemporaryFolder);
    environment.scriptKind = platform::kScriptKind;
    environment.isNTFamily = OSversion::IsNTFamily();
    environment.showMessage = std::move(showMessage);
    environment.startScript = scriptStarter();
    return environment;
}

JobOutcome runJob(std::span<const ListEntry> entries, const ActiveTab& tab,
                  const JobEnvironment& environment) {
    const auto stop = [&environment](const std::string& message, JobOutcome outcome = {}) {
        environment.showMessage(message);
        return outcome;
    };
    if (entries.empty())
        return stop(translated(kNothingToDo));
    if (environment.temporaryFolder.empty())
        return stop(translated("No temporary folder for the job files: %1$s.",
                               {environment.whyNoTemporaryFolder}));

    JobContext context;
    context.programFolder = environment.programFolder;
    context.scriptKind = environment.scriptKind;
    const std::string toolName = toolNameOf(tab);
    if (const auto tool = locateTool(environment, toolName)) {
        context.toolCommand = tool->command;
        context.toolVersion = WavPackVersion::ask(tool->path, toolName);
    }
    context.pause = environment.isNTFamily;
    // Held from here until the console has started: the version question's program is not to
    // inherit the hold.
    const HeldFolder jobFolder = heldJobFolder(environment.temporaryFolder, context.scriptKind);
    const std::string& folder = jobFolder.path;
    context.temporaryFolder = folder;
    const JobPlan plan = planJob(entries, tab, context);
    if (plan.refusal)
        return stop(*plan.refusal);

    if (const Status written = m_Main::WriteTextFile(plan.listText, folder + kListFile, 0);
        !written)
        return stop(writeFailed(written));
    JobOutcome outcome{plan.cleaned, false};
    if (plan.stopMessage)
        return stop(*plan.stopMessage, outcome);
    if (plan.outdirText) {
        if (const Status written = m_Main::WriteTextFile(*plan.outdirText, folder + kOutdirFile, 0);
            !written)
            return stop(writeFailed(written), outcome);
    }
    const std::string scriptPath = folder + plan.scriptName;
    // The shell script keeps LF line ends and must be executable; the batch file is plain text.
    const Status scriptWritten = environment.scriptKind == ScriptKind::Batch
                                     ? m_Main::WriteTextFile(plan.scriptText, scriptPath, 0)
                                     : platform::replaceFile(scriptPath, plan.scriptText, true);
    if (!scriptWritten)
        return stop(writeFailed(scriptWritten), outcome);
    if (const Status started = environment.startScript(scriptPath, consoleTitle(tab)); !started)
        return stop(translated("The job could not be started: %1$s.", {started.reason()}), outcome);
    outcome.started = true;
    return outcome;
}

} // namespace JobBuilder
