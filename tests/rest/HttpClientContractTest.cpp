// The HTTP layer's contract (http/HttpClient.h), held against the client of
// the platform this test is built for: libcurl on Linux, WinHTTP on Windows
// (run under Wine). Plain HTTP comes from a scripted server in process; TLS
// from esbsim serve, started natively by contract/tls-server.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "essbase/rest/http/HttpClient.h"
#include "essbase/rest/http/HttpSettings.h"
#include "tests/rest/contract/NativeProcess.h"
#include "tests/rest/contract/ScriptedServer.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace essbase::rest::http;
using contract::Answer;
using contract::ScriptedServer;
using contract::Seen;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) { Set(value); }
  ~ScopedEnv() { Set(""); }

 private:
  void Set(const std::string& value) {
#ifdef _WIN32
    // The client reads the wide environment; an empty value removes it.
    const auto widen = [](const std::string& s) {
      std::wstring w(s.size(), L'\0');
      const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(),
                                        static_cast<int>(w.size()));
      w.resize(static_cast<size_t>(std::max(n, 0)));
      return w;
    };
    _wputenv_s(widen(name_).c_str(), widen(value).c_str());
#else
    if (value.empty())
      unsetenv(name_);
    else
      setenv(name_, value.c_str(), 1);
#endif
  }
  const char* name_;
};

struct TempDir {
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("http-contract-" + std::to_string(Clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
  std::filesystem::path path;
};

Request Get(const std::string& url, bool basic = false) {
  Request r;
  r.url = url;
  r.basic = basic;
  return r;
}

// One request on a channel of its own: its completion, with the tag it was
// started with.
Response Ask(Client& client, Request request) {
  auto channel = client.OpenChannel();
  channel->Start(41, std::move(request));
  std::optional<Completion> done = channel->Next();
  if (!done) {
    ADD_FAILURE() << "no completion";
    return {};
  }
  EXPECT_EQ(done->tag, 41u);
  EXPECT_FALSE(channel->Next()) << "a second completion for one request";
  return std::move(done->response);
}

std::string Describe(const Response& r) {
  return "reach " + std::to_string(static_cast<int>(r.reach)) + ", status " +
         std::to_string(r.status) + ", error \"" + r.error + "\"";
}

// The gzip of {"compressed":true}.
const unsigned char kGzip[] = {31,  139, 8,   0,  0,  0,   0,   0,  2,   3,  171, 86, 74,
                               206, 207, 45,  40, 74, 45,  46,  78, 77,  81, 178, 42, 41,
                               42,  77,  173, 5,  0,  241, 234, 57, 149, 19, 0,   0,  0};

class HttpContract : public ::testing::Test {
 protected:
  HttpContract()
      : server([this](const Seen& seen) {
          std::lock_guard<std::mutex> lock(mutex);
          return script ? script(seen) : Answer{};
        }) {}
  void Script(std::function<Answer(const Seen&)> s) {
    std::lock_guard<std::mutex> lock(mutex);
    script = std::move(s);
  }
  std::mutex mutex;
  std::function<Answer(const Seen&)> script;
  ScriptedServer server;
};

TEST_F(HttpContract, AnAnswerComesWithItsStatusAndBodyAndTheRequestAsksForJson) {
  Script([](const Seen&) { return Answer{200, {}, "{\"items\":[]}"}; });
  auto client = MakeClient();
  const Response r = Ask(*client, Get(server.Url("/essbase/rest/v1/applications")));
  ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "{\"items\":[]}");
  EXPECT_EQ(r.location, "");
  const std::vector<Seen> log = server.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].target, "/essbase/rest/v1/applications");
  EXPECT_EQ(log[0].Header("accept"), "application/json");
  EXPECT_FALSE(log[0].Has("content-type"));
  EXPECT_FALSE(log[0].Has("authorization"));
  EXPECT_FALSE(log[0].Has("cookie"));
}

class ErrorStatus : public HttpContract, public ::testing::WithParamInterface<int> {};

TEST_P(ErrorStatus, IsAnAnswerWithItsBody) {
  const std::string body = "{\"errorCode\":" + std::to_string(GetParam()) + "}";
  Script([&](const Seen&) { return Answer{GetParam(), {}, body}; });
  auto client = MakeClient();
  const Response r = Ask(*client, Get(server.Url("/x")));
  ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
  EXPECT_EQ(r.status, GetParam());
  EXPECT_EQ(r.body, body);
}

INSTANTIATE_TEST_SUITE_P(HttpContract, ErrorStatus, ::testing::Values(400, 401, 404, 500, 503));

TEST_F(HttpContract, EachMethodGoesOutWithItsBodyAndAJsonBodySaysSo) {
  Script([](const Seen& seen) { return Answer{200, {}, seen.method}; });
  auto client = MakeClient();
  const struct {
    Method method;
    const char* name;
    std::string body;
  } cases[] = {{Method::Get, "GET", ""},
               {Method::Post, "POST", "{\"a\":\"\xC3\xA9\"}"},
               {Method::Put, "PUT", "{\"b\":2}"},
               {Method::Put, "PUT", ""},
               {Method::Delete, "DELETE", ""}};
  for (const auto& c : cases) {
    Request request = Get(server.Url("/m"));
    request.method = c.method;
    request.body = c.body;
    const Response r = Ask(*client, request);
    ASSERT_EQ(r.reach, Reach::Answered) << c.name << ": " << Describe(r);
    EXPECT_EQ(r.body, c.name);
    const Seen seen = server.Log().back();
    EXPECT_EQ(seen.method, c.name);
    EXPECT_EQ(seen.body, c.body) << c.name;
    EXPECT_EQ(seen.Has("content-type"), !c.body.empty()) << c.name;
    if (!c.body.empty()) {
      EXPECT_EQ(seen.Header("content-type"), "application/json") << c.name;
    }
  }
}

TEST_F(HttpContract, BasicAuthenticationGoesOnlyWithTheRequestsThatAskForIt) {
  auto client = MakeClient();
  client->NewLogin("z\xC3\xA9", "p\xC3\xA4sSw\xC3\xB6rd");
  Ask(*client, Get(server.Url("/login"), true));
  Ask(*client, Get(server.Url("/other")));
  client->NewLogin("u", "pw");
  Ask(*client, Get(server.Url("/again"), true));
  const std::vector<Seen> log = server.Log();
  ASSERT_EQ(log.size(), 3u);
  // The UTF-8 bytes of "zé:päsSwörd" and of "u:pw", in base64.
  EXPECT_EQ(log[0].Header("authorization"), "Basic esOpOnDDpHNTd8O2cmQ=");
  EXPECT_FALSE(log[1].Has("authorization"));
  EXPECT_EQ(log[2].Header("authorization"), "Basic dTpwdw==");
}

TEST_F(HttpContract, TheSessionCookieIsKeptForTheLoginAndDroppedWithIt) {
  Script([](const Seen& seen) {
    Answer a;
    if (seen.target == "/login") a.headers = {{"Set-Cookie", "SESSION=s1; Path=/; HttpOnly"}};
    return a;
  });
  auto client = MakeClient();
  client->NewLogin("u", "pw");
  EXPECT_FALSE(client->HoldsCookie());
  Ask(*client, Get(server.Url("/before")));
  EXPECT_FALSE(client->HoldsCookie()) << "no cookie was set yet";
  Ask(*client, Get(server.Url("/login"), true));
  EXPECT_TRUE(client->HoldsCookie());
  Ask(*client, Get(server.Url("/next")));
  client->NewLogin("u", "pw");
  EXPECT_FALSE(client->HoldsCookie());
  Ask(*client, Get(server.Url("/after")));
  const std::vector<Seen> log = server.Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_FALSE(log[0].Has("cookie"));
  EXPECT_EQ(log[2].Header("cookie"), "SESSION=s1");
  EXPECT_FALSE(log[3].Has("cookie")) << log[3].Header("cookie");
}

class Redirect : public HttpContract, public ::testing::WithParamInterface<int> {};

TEST_P(Redirect, IsReportedWithWhereItPointsAndNotFollowed) {
  const std::string elsewhere = "http://127.0.0.1:1/far";
  Script([&](const Seen& seen) {
    Answer a{GetParam(), {}, "moved"};
    a.headers = {{"Location", seen.target == "/abs" ? elsewhere : "/essbase/elsewhere"}};
    return a;
  });
  auto client = MakeClient();
  client->NewLogin("u", "pw");
  Request post = Get(server.Url("/essbase/rest/v1/x"), true);
  post.method = Method::Post;
  post.body = "{}";
  const Response relative = Ask(*client, post);
  ASSERT_EQ(relative.reach, Reach::Answered) << Describe(relative);
  EXPECT_EQ(relative.status, GetParam());
  EXPECT_EQ(relative.location, server.Url("/essbase/elsewhere"));
  const Response absolute = Ask(*client, Get(server.Url("/abs")));
  EXPECT_EQ(absolute.location, elsewhere);
  EXPECT_EQ(server.requests(), 2) << "a redirect was followed";
}

INSTANTIATE_TEST_SUITE_P(HttpContract, Redirect, ::testing::Values(301, 302, 303, 307, 308));

TEST_F(HttpContract, AnAnswerUpToTheCapIsWholeAndOneByteMoreIsTooLarge) {
  for (const size_t size : {MaxAnswerBytes, MaxAnswerBytes + 1}) {
    Script([size](const Seen&) { return Answer{200, {}, std::string(size, 'x')}; });
    auto client = MakeClient();
    const Response r = Ask(*client, Get(server.Url("/big")));
    if (size <= MaxAnswerBytes) {
      ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
      EXPECT_EQ(r.body.size(), size);
    } else {
      EXPECT_EQ(r.reach, Reach::TooLarge) << Describe(r);
      EXPECT_TRUE(r.sent);
      EXPECT_TRUE(r.body.empty());
    }
  }
}

TEST_F(HttpContract, AnAnswerCutShortOrMissingIsLostAfterTheRequestWentOut) {
  for (const bool silent : {false, true}) {
    Script([silent](const Seen&) {
      Answer a{200, {{"Content-Length", "100"}}, "0123456789"};
      a.silent = silent;
      return a;
    });
    auto client = MakeClient();
    const Response r = Ask(*client, Get(server.Url("/cut")));
    EXPECT_EQ(r.reach, Reach::Lost) << (silent ? "silent: " : "cut: ") << Describe(r);
    EXPECT_TRUE(r.sent);
  }
}

TEST_F(HttpContract, AnAnswerSlowerThanTheTimeoutTimesOutAtTheTimeout) {
  ScopedEnv timeout("QUORVEL_HTTP_TIMEOUT", "1");
  // Slow to start, or a byte at a time: the timeout is the whole request's.
  for (const bool trickle : {false, true}) {
    Script([trickle](const Seen&) {
      Answer a{200, {}, std::string(40, 'x')};
      (trickle ? a.trickle : a.delay) = milliseconds(trickle ? 100 : 4000);
      return a;
    });
    auto client = MakeClient();
    EXPECT_EQ(client->TimeoutSeconds(), 1);
    const auto start = Clock::now();
    const Response r = Ask(*client, Get(server.Url("/slow")));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_EQ(r.reach, Reach::TimedOut) << trickle << ": " << Describe(r);
    EXPECT_TRUE(r.sent);
    EXPECT_GE(took.count(), 900);
    EXPECT_LT(took.count(), 2500);
  }
}

TEST_F(HttpContract, NothingListeningIsRefusedAndNothingSent) {
  auto client = MakeClient();
  const Response r =
      Ask(*client, Get("http://127.0.0.1:" + std::to_string(contract::ClosedPort()) + "/x"));
  EXPECT_EQ(r.reach, Reach::Refused) << Describe(r);
  EXPECT_FALSE(r.sent);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpContract, AnUnknownHostIsUnresolvedAndNothingSent) {
  auto client = MakeClient();
  const Response r = Ask(*client, Get("http://quorvel-no-such-host.invalid/essbase"));
  EXPECT_EQ(r.reach, Reach::Unresolved) << Describe(r);
  EXPECT_FALSE(r.sent);
}

TEST_F(HttpContract, EightRequestsRunSideBySideAndEachAnswerKeepsItsTag) {
  Script([](const Seen& seen) {
    Answer a{200, {}, seen.target};
    a.delay = milliseconds(600);
    return a;
  });
  auto client = MakeClient();
  // Once the client knows the server speaks HTTP/1.1, it opens a connection
  // for each request rather than wait to share one.
  Ask(*client, Get(server.Url("/warm")));
  auto channel = client->OpenChannel();
  const auto start = Clock::now();
  for (uint64_t tag = 1; tag <= MaxInFlight; ++tag)
    channel->Start(tag, Get(server.Url("/r" + std::to_string(tag))));
  EXPECT_EQ(channel->InFlight(), MaxInFlight);
  std::set<uint64_t> tags;
  while (std::optional<Completion> done = channel->Next()) {
    EXPECT_EQ(done->response.body, "/r" + std::to_string(done->tag)) << Describe(done->response);
    tags.insert(done->tag);
    EXPECT_EQ(channel->InFlight(), MaxInFlight - tags.size());
  }
  EXPECT_EQ(tags.size(), MaxInFlight);
  EXPECT_EQ(server.maxInFlight(), static_cast<int>(MaxInFlight));
  EXPECT_LT(Clock::now() - start, milliseconds(600 * 3));
}

TEST_F(HttpContract, CancelledRequestsNeverAnswerAndTheChannelGoesOn) {
  Script([](const Seen& seen) {
    Answer a{200, {}, seen.target};
    a.delay = milliseconds(seen.target == "/fresh" ? 1500 : 500);
    return a;
  });
  auto client = MakeClient();
  auto channel = client->OpenChannel();
  for (uint64_t tag = 1; tag <= 3; ++tag) channel->Start(tag, Get(server.Url("/old")));
  channel->CancelAll();
  EXPECT_EQ(channel->InFlight(), 0u);
  EXPECT_FALSE(channel->Next());
  // The cancelled answers come first on the wire: none may pass for this one.
  channel->Start(9, Get(server.Url("/fresh")));
  const std::optional<Completion> done = channel->Next();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->tag, 9u);
  EXPECT_EQ(done->response.body, "/fresh");
  EXPECT_FALSE(channel->Next());
}

TEST_F(HttpContract, AChannelAndClientGoneWithRequestsInFlightLeaveNothingBehind) {
  Script([](const Seen&) {
    Answer a{200, {}, std::string(100000, 'y')};
    a.delay = milliseconds(300);
    return a;
  });
  {
    auto client = MakeClient();
    auto channel = client->OpenChannel();
    for (uint64_t tag = 1; tag <= 4; ++tag) channel->Start(tag, Get(server.Url("/gone")));
  }
  // The answers arrive to nobody; a client touching what it freed fails here
  // (or under the sanitizers).
  std::this_thread::sleep_for(milliseconds(800));
  auto client = MakeClient();
  EXPECT_EQ(Ask(*client, Get(server.Url("/after"))).reach, Reach::Answered);
}

TEST_F(HttpContract, PercentEncodedPathsAndQueriesGoOutAsGiven) {
  auto client = MakeClient();
  const std::string target = "/essbase/rest/v1/applications/%C3%89t%C3%A9%20x/f%2F..?q=a%26b";
  const Response r = Ask(*client, Get(server.Url(target)));
  ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
  EXPECT_EQ(server.Log().back().target, target);
}

TEST_F(HttpContract, CompressionIsGzipOrDeflateOnlyAndComesDecoded) {
  Script([](const Seen& seen) {
    const std::string asked = seen.Header("accept-encoding");
    if (asked.find("gzip") == std::string::npos) return Answer{200, {}, "{\"compressed\":true}"};
    return Answer{200,
                  {{"Content-Encoding", "gzip"}},
                  std::string(reinterpret_cast<const char*>(kGzip), sizeof(kGzip))};
  });
  auto client = MakeClient();
  const Response r = Ask(*client, Get(server.Url("/z")));
  ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
  EXPECT_EQ(r.body, "{\"compressed\":true}");
  std::string asked = server.Log().back().Header("accept-encoding");
  for (const char* allowed : {"gzip", "deflate", "identity", ",", " "})
    for (size_t at; (at = asked.find(allowed)) != std::string::npos;)
      asked.erase(at, std::string(allowed).size());
  EXPECT_EQ(asked, "") << "an encoding beyond gzip and deflate was asked for";
}

TEST_F(HttpContract, ACaFileThatCannotServeFailsEveryRequestBeforeSendingNamingIt) {
  TempDir dir;
  const std::string cases[] = {dir.path.string(), dir.Write("empty.pem", ""),
                               dir.Write("junk.pem", "hello\n"), (dir.path / "none.pem").string()};
  for (const std::string& path : cases) {
    ScopedEnv ca("QUORVEL_CA_FILE", path);
    auto client = MakeClient();
    const Response r = Ask(*client, Get(server.Url("/x")));
    EXPECT_EQ(r.reach, Reach::Setup) << path << ": " << Describe(r);
    EXPECT_EQ(r.error, ReadCaFile(path.c_str()).failure);
    EXPECT_NE(r.error.find("QUORVEL_CA_FILE \"" + path + "\""), std::string::npos) << r.error;
    EXPECT_FALSE(r.sent);
  }
  EXPECT_EQ(server.requests(), 0);
}


// esbsim serve over TLS, its certificate signed by a test-made authority.
class TlsContract : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* esbsim = std::getenv("QUORVEL_TEST_ESBSIM");
#ifdef ESBSIM_PATH
    if (!esbsim || !*esbsim) esbsim = ESBSIM_PATH;
#endif
    if (!esbsim || !*esbsim) {
      why_ = "QUORVEL_TEST_ESBSIM names no esbsim to serve TLS";
      return;
    }
    dir_ = new TempDir;
    const std::string stop = contract::NativePath(dir_->path / "stop");
    if (stop.empty()) {
      why_ = "this system cannot start a native program";
      return;
    }
    serve_ = new contract::NativeProcess({"/bin/sh", TLS_SERVER_SCRIPT, esbsim, stop},
                                         dir_->path / "out");
    // Two authorities, then the URL: the server is up once that line is whole.
    std::string out;
    size_t first = std::string::npos, second = std::string::npos;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (serve_->started() && Clock::now() < until) {
      std::this_thread::sleep_for(milliseconds(20));
      std::ifstream in(dir_->path / "out", std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), {});
      first = out.find("@@\n");
      second = first == std::string::npos ? first : out.find("@@\n", first + 3);
      if (second != std::string::npos && out.size() > second + 3 && out.back() == '\n') break;
    }
    if (second == std::string::npos) {
      why_ = serve_->started() ? "tls-server.sh wrote: " + out : "tls-server.sh did not start";
      return;
    }
    url_ = out.substr(second + 3);
    url_ = url_.substr(0, url_.find('\n'));
    if (url_.rfind("https://127.0.0.1:", 0) != 0) {
      why_ = url_;
      url_.clear();
      return;
    }
    // By name: Wine matches no address in a certificate, though Windows does.
    url_.replace(0, std::string("https://127.0.0.1").size(), "https://localhost");
    good_ = dir_->Write("good.pem", out.substr(0, first));
    other_ = dir_->Write("other.pem", out.substr(first + 3, second - first - 3));
  }
  static void TearDownTestSuite() {
    if (dir_) dir_->Write("stop", "");
    delete serve_;
    delete dir_;
  }
  void SetUp() override {
    ASSERT_FALSE(url_.empty()) << why_;
  }

  // The sessions the server holds, as seen through a trusted login.
  static size_t Sessions() {
    ScopedEnv ca("QUORVEL_CA_FILE", good_);
    auto client = MakeClient();
    client->NewLogin("u", "pw");
    const Response r = Ask(*client, Get(url_ + "/rest/v1/sessions", true));
    EXPECT_EQ(r.status, 200) << Describe(r);
    size_t count = 0;
    for (size_t at = 0; (at = r.body.find("\"sessionId\"", at)) != std::string::npos; ++at) ++count;
    return count;
  }

  static contract::NativeProcess* serve_;
  static TempDir* dir_;
  static std::string url_, why_, good_, other_;
};

contract::NativeProcess* TlsContract::serve_ = nullptr;
TempDir* TlsContract::dir_ = nullptr;
std::string TlsContract::url_, TlsContract::why_, TlsContract::good_, TlsContract::other_;

TEST_F(TlsContract, APrivateAuthorityGivenIsTrustedAndItsSecureCookieKept) {
  ScopedEnv ca("QUORVEL_CA_FILE", good_);
  auto client = MakeClient();
  client->NewLogin("u", "pw");
  const Response r = Ask(*client, Get(url_ + "/rest/v1/about", true));
  ASSERT_EQ(r.reach, Reach::Answered) << Describe(r);
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("Essbase"), std::string::npos) << r.body;
  EXPECT_TRUE(client->HoldsCookie());
  const Response again = Ask(*client, Get(url_ + "/rest/v1/about"));
  EXPECT_EQ(again.status, 200) << "the session cookie did not go back: " << Describe(again);
}

TEST_F(TlsContract, AServerNoTrustedAuthoritySignedIsRefusedBeforeTheCredentialsGoOut) {
  const size_t before = Sessions();
  for (const std::string& given : {other_, std::string()}) {
    ScopedEnv ca("QUORVEL_CA_FILE", given);
    auto client = MakeClient();
    client->NewLogin("u", "pw");
    const Response r = Ask(*client, Get(url_ + "/rest/v1/about", true));
    EXPECT_EQ(r.reach, Reach::Tls)
        << (given.empty() ? "no CA file: " : "other CA: ") << Describe(r);
    EXPECT_FALSE(r.sent);
  }
  // A request that went out with the credentials would have opened a session.
  EXPECT_EQ(Sessions(), before + 1);
}

}  // namespace
