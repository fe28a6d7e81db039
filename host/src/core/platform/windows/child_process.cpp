#include "core/platform/child_process.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/platform/windows/command_line.h"
#include "core/platform/windows/wide_text.h"

namespace lorvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kReadChunk = 16384;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The read end of an output pipe, read with overlapped I/O so that one thread can wait for
// both pipes, the program and the time bound at once.
struct OutputPipe {
  Handle read;
  Handle event{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED overlapped{};
  char buffer[kReadChunk];
  bool pending = false;
  bool open = true;
  std::string* into = nullptr;  // null: what it says is dropped

  void take(DWORD count) {
    if (into != nullptr && into->size() < kChildErrorOutputCap) {
      into->append(buffer, std::min<size_t>(count, kChildErrorOutputCap - into->size()));
    }
  }
  // Starts reads until one stays pending or the pipe ends.
  void startRead() {
    while (open && !pending) {
      overlapped = OVERLAPPED{};
      overlapped.hEvent = event.get();
      DWORD count = 0;
      if (::ReadFile(read.get(), buffer, sizeof buffer, &count, &overlapped)) {
        take(count);
        continue;
      }
      if (::GetLastError() == ERROR_IO_PENDING) {
        pending = true;
      } else {
        open = false;  // broken pipe: every writer has gone
      }
    }
  }
  // The pending read has completed.
  void finishRead() {
    DWORD count = 0;
    pending = false;
    if (::GetOverlappedResult(read.get(), &overlapped, &count, FALSE)) {
      take(count);
    } else {
      open = false;
    }
  }
  // No read may stay with the system once the buffer goes.
  void cancel() {
    if (!pending) return;
    ::CancelIoEx(read.get(), &overlapped);
    DWORD count = 0;
    ::GetOverlappedResult(read.get(), &overlapped, &count, TRUE);
    pending = false;
  }
  ~OutputPipe() { cancel(); }
};

// A pipe whose read end is ours (overlapped, not inherited) and whose write end the child
// inherits. Answers 0 or the system error.
DWORD openPipe(OutputPipe& pipe, Handle& writeEnd) {
  static std::atomic<unsigned> serial{0};
  const std::wstring name = L"\\\\.\\pipe\\lorvane-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(serial.fetch_add(1)) + L"-" +
                            std::to_wstring(::GetTickCount64());
  pipe.read.reset(::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
      kReadChunk, 0, nullptr));
  if (!pipe.read) return ::GetLastError();
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  writeEnd.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!writeEnd) return ::GetLastError();
  if (!pipe.event) return ::GetLastError();
  return 0;
}

bool sameVariableName(std::wstring_view a, std::wstring_view b) {
  // Variable names on Windows compare without regard to case.
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring_view nameOf(std::wstring_view variable) {
  // "=C:=C:\dir" entries keep the current folder of each drive; their name starts with "=".
  const size_t equals = variable.find(L'=', 1);
  return variable.substr(0, equals);
}

// The host's environment block with each override in place of the variable of its name.
std::wstring environmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::wstring> wideOverrides;
  for (const std::string& o : overrides) wideOverrides.push_back(widened(o));
  std::wstring block;
  if (wchar_t* strings = ::GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring_view variable(entry);
      const bool replaced = std::any_of(
          wideOverrides.begin(), wideOverrides.end(),
          [&](const std::wstring& o) { return sameVariableName(nameOf(o), nameOf(variable)); });
      if (!replaced) block.append(variable).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(strings);
  }
  for (const std::wstring& o : wideOverrides) block.append(o).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The jobs of the children running now, so that the host can end them all when it goes.
std::mutex runningMutex;
std::vector<HANDLE> runningJobs;  // guarded by runningMutex

// Keeps a job listed for as long as its run lasts.
struct RunningJob {
  HANDLE job;
  explicit RunningJob(HANDLE listed) : job(listed) {
    const std::lock_guard lock(runningMutex);
    runningJobs.push_back(job);
  }
  ~RunningJob() {
    const std::lock_guard lock(runningMutex);
    runningJobs.erase(std::remove(runningJobs.begin(), runningJobs.end(), job), runningJobs.end());
  }
  RunningJob(const RunningJob&) = delete;
  RunningJob& operator=(const RunningJob&) = delete;
};

// A job whose processes all end when its last handle closes: the host's, when the host
// ends in any way, or at the end of the run.
Handle makeKillingJob(DWORD& error) {
  Handle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job) return error = ::GetLastError(), Handle();
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
    return error = ::GetLastError(), Handle();
  }
  return job;
}

struct AttributeList {
  std::unique_ptr<char[]> storage;
  LPPROC_THREAD_ATTRIBUTE_LIST list = nullptr;
  ~AttributeList() {
    if (list != nullptr) ::DeleteProcThreadAttributeList(list);
  }
};

}  // namespace

ChildRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeLimit,
                         const std::vector<std::string>& environmentOverrides) {
  ChildRun run;
  const auto failed = [&run](DWORD error) {
    run.end = ChildRun::End::StartFailed;
    run.systemError = static_cast<int>(error);
    return run;
  };
  if (program.find('\0') != std::string::npos) return failed(ERROR_INVALID_NAME);
  for (const std::string& arg : args) {
    if (arg.find('\0') != std::string::npos) return failed(ERROR_INVALID_PARAMETER);
  }

  OutputPipe out;
  OutputPipe err;
  err.into = &run.errorOutput;
  Handle outWrite;
  Handle errWrite;
  if (DWORD e = openPipe(out, outWrite)) return failed(e);
  if (DWORD e = openPipe(err, errWrite)) return failed(e);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle nullInput(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr));
  if (!nullInput) return failed(::GetLastError());

  DWORD jobError = 0;
  Handle job = makeKillingJob(jobError);
  if (!job) return failed(jobError);
  const RunningJob listed(job.get());

  // The browser inherits its three standard streams and nothing else the host holds open.
  HANDLE inheritedHandles[] = {nullInput.get(), outWrite.get(), errWrite.get()};
  AttributeList attributes;
  SIZE_T attributeSize = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
  attributes.storage.reset(new char[attributeSize]);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.storage.get());
  if (!::InitializeProcThreadAttributeList(list, 1, 0, &attributeSize)) {
    return failed(::GetLastError());
  }
  attributes.list = list;
  if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                                   sizeof inheritedHandles, nullptr, nullptr)) {
    return failed(::GetLastError());
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nullInput.get();
  startup.StartupInfo.hStdOutput = outWrite.get();
  startup.StartupInfo.hStdError = errWrite.get();
  startup.lpAttributeList = list;

  const std::wstring application = systemPath(program);
  std::vector<std::wstring> wideArgs;
  for (const std::string& arg : args) wideArgs.push_back(widened(arg));
  std::wstring commandLine = commandLineFor(widened(program), wideArgs);
  std::wstring environment = environmentWith(environmentOverrides);

  PROCESS_INFORMATION process{};
  // Suspended until it is in the job, so that nothing it starts can escape the job.
  if (!::CreateProcessW(
          application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
          CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
          environment.data(), nullptr, &startup.StartupInfo, &process)) {
    return failed(::GetLastError());
  }
  Handle processHandle(process.hProcess);
  Handle threadHandle(process.hThread);
  if (!::AssignProcessToJobObject(job.get(), processHandle.get())) {
    const DWORD error = ::GetLastError();
    ::TerminateProcess(processHandle.get(), 1);
    ::WaitForSingleObject(processHandle.get(), INFINITE);
    return failed(error);
  }
  ::ResumeThread(threadHandle.get());
  threadHandle.reset();
  // Only the child holds the write ends now, so the pipes end when it and its helpers do.
  outWrite.reset();
  errWrite.reset();
  nullInput.reset();

  const auto deadline = Clock::now() + timeLimit;
  bool ended = false;
  Clock::time_point endedAt;
  out.startRead();
  err.startRead();
  for (;;) {
    if (ended && !out.open && !err.open) break;
    // Something outside the job may still hold a pipe; its output no longer matters.
    if (ended && Clock::now() - endedAt > kChildDrainAfterExit) break;
    HANDLE waits[3];
    DWORD count = 0;
    if (!ended) waits[count++] = processHandle.get();
    if (out.pending) waits[count++] = out.event.get();
    if (err.pending) waits[count++] = err.event.get();
    const auto bound = ended ? endedAt + kChildDrainAfterExit : deadline;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(bound - Clock::now());
    const DWORD wait =
        left.count() <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left.count(), INFINITE - 1));
    const DWORD woke =
        count == 0 ? WAIT_TIMEOUT : ::WaitForMultipleObjects(count, waits, FALSE, wait);
    if (woke == WAIT_TIMEOUT) {
      if (ended) break;
      ::TerminateJobObject(job.get(), 1);
      ::WaitForSingleObject(processHandle.get(), INFINITE);
      run.end = ChildRun::End::TimedOut;
      return run;
    }
    if (woke == WAIT_FAILED) {
      const DWORD error = ::GetLastError();
      if (ended) break;
      ::TerminateJobObject(job.get(), 1);
      ::WaitForSingleObject(processHandle.get(), INFINITE);
      return failed(error);
    }
    const HANDLE signalled = waits[woke - WAIT_OBJECT_0];
    if (!ended && signalled == processHandle.get()) {
      DWORD code = 0;
      ::GetExitCodeProcess(processHandle.get(), &code);
      // Whatever the program left running goes with it, as its helpers would on their own.
      ::TerminateJobObject(job.get(), 1);
      ended = true;
      endedAt = Clock::now();
      run.end = ChildRun::End::Exited;
      // The 32-bit exit code, read as a signed number.
      run.exitCode = static_cast<int>(code);
    } else if (signalled == out.event.get()) {
      out.finishRead();
      out.startRead();
    } else if (signalled == err.event.get()) {
      err.finishRead();
      err.startRead();
    }
  }
  return run;
}

void killRunningChildren() {
  const std::lock_guard lock(runningMutex);
  for (const HANDLE job : runningJobs) ::TerminateJobObject(job, 1);
}

}  // namespace lorvane
