// Scratch directories, files, and running programs for the tests; used by
// every test program (the contracts are in test_support.h).

#include "support/test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vardek::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "vardek-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::list() const { return list_dir(path_); }

std::vector<std::string> list_dir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

long long file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

namespace {

thread_local long last_peak_kib_ = 0;

void drain(int out_fd, int err_fd, RunResult& result) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

namespace {

// Starts `program` with its standard output and error stream on `out_fd`
// and `err_fd`, set up as `options` say; returns the process id.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const RunOptions& options,
            int out_fd, int err_fd) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;
  ::dup2(out_fd, 1);
  ::dup2(err_fd, 2);
  int devnull = ::open("/dev/null", O_RDONLY);
  ::dup2(devnull, 0);
  ::close_range(3, ~0u, 0);
  // A program that dies of SIGQUIT must not leave a core file to find.
  struct rlimit no_core = {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (options.close_stdin) ::close(0);
  if (options.close_stdout) ::close(1);
  if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
  if (options.remove_cwd && ::rmdir(options.cwd.c_str()) != 0) ::_exit(126);
  if (options.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
  }
  for (int s : options.ignored_signals) ::signal(s, SIG_IGN);
  if (options.file_size_limit >= 0) {
    struct rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                           static_cast<rlim_t>(options.file_size_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.address_space_kib >= 0) {
    const auto bytes = static_cast<rlim_t>(options.address_space_kib) * 1024;
    struct rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  if (options.one_processor) {
    cpu_set_t allowed, one;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) ::_exit(126);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(126);
  }
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

void collect(pid_t pid, RunResult& result) {
  int wstatus = 0;
  struct rusage usage {};
  while (::wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  last_peak_kib_ = usage.ru_maxrss;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
}

}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = spawn(program, args, options, out_pipe[1], err_pipe[1]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  RunResult result;
  drain(out_pipe[0], err_pipe[0], result);
  collect(pid, result);
  return result;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options) {
  int out_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_ = spawn(program, args, options, out_pipe[1], devnull);
  ::close(devnull);
  ::close(out_pipe[1]);
  out_ = out_pipe[0];
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    RunResult ignored;
    collect(pid_, ignored);
  }
  if (out_ >= 0) ::close(out_);
}

bool RunningProgram::read_more() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

bool RunningProgram::read_until(const std::string& text) {
  while (output_.find(text) == std::string::npos) {
    if (!read_more()) return false;
  }
  return true;
}

void RunningProgram::read_to_end() {
  while (read_more()) {
  }
}

void RunningProgram::send(int signal) { ::kill(pid_, signal); }

void RunningProgram::stop() {
  ::kill(pid_, SIGSTOP);
  int wstatus = 0;
  while (::waitpid(pid_, &wstatus, WUNTRACED) < 0 && errno == EINTR) {
  }
}

void RunningProgram::read_available() {
  const int flags = ::fcntl(out_, F_GETFL);
  ::fcntl(out_, F_SETFL, flags | O_NONBLOCK);
  char buffer[4096];
  for (ssize_t got; (got = ::read(out_, buffer, sizeof buffer)) > 0;)
    output_.append(buffer, static_cast<std::size_t>(got));
  ::fcntl(out_, F_SETFL, flags);
}

RunResult RunningProgram::finish() {
  char buffer[4096];
  for (ssize_t got; (got = ::read(out_, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    output_.append(buffer, static_cast<std::size_t>(got));
  }
  return wait();
}

RunResult RunningProgram::wait() {
  RunResult result;
  collect(pid_, result);
  pid_ = -1;
  result.output = output_;
  return result;
}

long last_peak_kib() { return last_peak_kib_; }

std::string polylines(std::uint64_t segments, std::uint32_t seed) {
  std::string text = "IN;SP1;\n";
  std::uint32_t state = seed;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % 10000);
  };
  while (segments > 0) {
    text += "PU" + std::to_string(next()) + "," + std::to_string(next()) + ";PD;PA";
    for (int i = 0; i < 40 && segments > 0; ++i, --segments) {
      if (i > 0) text += ',';
      text += std::to_string(next()) + "," + std::to_string(next());
    }
    text += ";\n";
  }
  return text;
}

}  // namespace vardek::test
