/*
 * Runs real programs through runChildProcess and checks how a run ends: with an exit code and
 * captured standard error, with a failed start, or at the time bound. The system's command
 * interpreter serves as the child, so its one-line scripts choose the exit code, the output and
 * the helpers. Command line quoting is tested apart, without starting anything. The two helper
 * tests count processes by program name over the whole machine, so they need a machine where no
 * other ping.exe is running.
 */
#include "core/platform/child_process.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <thread>

#include "core/platform/windows/command_line.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

// The quoting is checked against the system's own parser: whatever goes in comes back.
TEST(WindowsCommandLine, EveryArgumentComesBackFromTheSystemsParserUnchanged) {
  // The hard cases are quotes and the backslashes before them. `C:\Program Files\x\` needs quotes
  // for its space, and its last backslash must then be doubled, or it would escape the closing
  // quote and run into the next argument.
  const std::vector<std::wstring> args{L"--headless=new",
                                       L"",
                                       L"a b",
                                       L"tab\there",
                                       L"say \"hi\"",
                                       L"C:\\Program Files\\x\\",
                                       L"trailing\\\\",
                                       L"back\\\\\"quote",
                                       L"--print-to-pdf=C:\\用户\\报告 1.pdf",
                                       L"file:///C:/a%20b/x.html"};
  const std::wstring line = commandLineFor(L"C:\\Program Files\\Edge\\msedge.exe", args);
  int count = 0;
  // The parser hands back one block holding the array and its strings, so a single LocalFree at
  // the end releases it all.
  wchar_t** parsed = ::CommandLineToArgvW(line.c_str(), &count);
  ASSERT_NE(parsed, nullptr);
  // Ten arguments and the program make 11. A wrong count must stop the test here, since the loop
  // below indexes parsed by the size of args.
  ASSERT_EQ(count, static_cast<int>(args.size()) + 1) << narrowed(line);
  EXPECT_EQ(std::wstring(parsed[0]), L"C:\\Program Files\\Edge\\msedge.exe");
  for (size_t i = 0; i < args.size(); ++i) {
    EXPECT_EQ(std::wstring(parsed[i + 1]), args[i]) << narrowed(line);
  }
  ::LocalFree(parsed);
  // An argument with nothing to quote goes bare, as the browser's own tools expect.
  EXPECT_EQ(quotedArgument(L"--disable-gpu"), L"--disable-gpu");
  EXPECT_EQ(quotedArgument(L"a b"), L"\"a b\"");
}

// GetSystemDirectoryW reports the length without the terminator, so exactly that many characters
// are taken. The full path leaves nothing to a search for cmd.exe.
std::string commandInterpreter() {
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  return narrowed(std::wstring(folder, length)) + "\\cmd.exe";
}

TEST(WindowsChildProcess, ReportsTheExitCodeAndWhatWasWrittenOnStandardError) {
  // `1>&2` moves the echo to standard error, the stream the run captures, and `&` runs the exit
  // afterwards. The echoed text ends in a line break, so it is searched for and not compared
  // whole.
  const ChildRun run = runChildProcess(commandInterpreter(), {"/c", "echo said 1>&2 & exit 21"},
                                       std::chrono::seconds(60));
  ASSERT_EQ(run.end, ChildRun::End::Exited) << run.systemError;
  EXPECT_EQ(run.exitCode, 21);
  EXPECT_NE(run.errorOutput.find("said"), std::string::npos) << run.errorOutput;
}

TEST(WindowsChildProcess, EnvironmentOverridesReachTheChild) {
  // The child's own interpreter expands the variable. Without the override it would echo the name
  // between percent signs, which does not contain the value looked for.
  const ChildRun run = runChildProcess(commandInterpreter(), {"/c", "echo %LORVANE_PROBE% 1>&2"},
                                       std::chrono::seconds(60), {"LORVANE_PROBE=seen-here"});
  ASSERT_EQ(run.end, ChildRun::End::Exited) << run.systemError;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.errorOutput.find("seen-here"), std::string::npos) << run.errorOutput;
}

TEST(WindowsChildProcess, AProgramThatDoesNotExistNeverStarts) {
  const ChildRun run =
      runChildProcess("C:\\no\\such\\browser.exe", {"--headless=new"}, std::chrono::seconds(5));
  EXPECT_EQ(run.end, ChildRun::End::StartFailed);
  EXPECT_NE(run.systemError, 0);
}

// How many processes run the program named `exe` (case ignored).
int processesNamed(const wchar_t* exe) {
  // A failed snapshot answers -1, so it cannot pass for "none running" where callers compare with
  // 0.
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is filled in first.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry)) {
    if (::CompareStringOrdinal(entry.szExeFile, -1, exe, -1, TRUE) == CSTR_EQUAL) ++count;
  }
  ::CloseHandle(snapshot);
  return count;
}

// An ended process can stay listed for a moment, so the count is polled every 20 ms for up to ten
// seconds, with one last look after the deadline.
bool waitForNoProcessNamed(const wchar_t* exe) {
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < deadline;) {
    if (processesNamed(exe) == 0) return true;
    ::Sleep(20);
  }
  return processesNamed(exe) == 0;
}

// A long ping to the loopback stands in for a browser, or a helper of it, that hangs.
TEST(WindowsChildProcess, AProgramThatOutlivesTheBoundIsEndedWithItsHelpers) {
  ASSERT_EQ(processesNamed(L"ping.exe"), 0) << "a ping of someone else's runs here";
  const auto started = std::chrono::steady_clock::now();
  // Ping sends about one echo a second, so 600 would take some ten minutes. The interpreter waits
  // for it, and both are still running when the 1.5 seconds are over.
  const ChildRun run = runChildProcess(commandInterpreter(), {"/c", "ping -n 600 127.0.0.1"},
                                       std::chrono::milliseconds(1500));
  EXPECT_EQ(run.end, ChildRun::End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  EXPECT_TRUE(waitForNoProcessNamed(L"ping.exe"));
}

TEST(WindowsChildProcess, HelpersLeftRunningGoWhenTheProgramEnds) {
  ASSERT_EQ(processesNamed(L"ping.exe"), 0) << "a ping of someone else's runs here";
  // The interpreter starts a helper it does not wait for, then ends.
  const ChildRun run =
      runChildProcess(commandInterpreter(), {"/c", "start /b ping -n 600 127.0.0.1 & exit 0"},
                      std::chrono::seconds(60));
  // The helper alone would last far beyond the 60 second bound, so ending as Exited shows that the
  // run waited for the interpreter and not for its helper.
  EXPECT_EQ(run.end, ChildRun::End::Exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(waitForNoProcessNamed(L"ping.exe"));
}

}  // namespace
}  // namespace lorvane
