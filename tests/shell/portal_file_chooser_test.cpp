// The portal's file chooser against a stand-in portal on a private session bus: what is asked of
// the portal, how its answers come back, and the cases where there is no portal to ask.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/shell/GLibLoopThread.h"
#include "platform/shell/PortalFileChooser.h"
#include "tests/shell/FakePortal.h"

namespace {

using portaltest::FakePortal;
using portaltest::Script;
using shell::FileChooserAnswer;
using Outcome = FileChooserAnswer::Outcome;

// The second filter is the current one, so the portal should see "Avi File" as current_filter. The
// folder contains a space.
shell::FileChooserRequest VideoRequest() {
  shell::FileChooserRequest request;
  request.parentWindow = "x11:3a00007";
  request.title = "Open";
  request.filters = {{"All Video", {"*.[aA][vV][iI]", "*.[mM][pP][gG]"}}, {"Avi File", {"*.[aA][vV][iI]"}}};
  request.currentFilter = 1;
  request.currentFolder = "/tmp/my clips/";
  return request;
}

// Runs one exchange and waits for its wake-up, which must come exactly when the answer is there.
FileChooserAnswer Ask(const shell::FileChooserRequest& request) {
  // The wake-up flag is set and waited on under this mutex. Both the callback and the wait refer
  // to these locals, which is fine because Ask returns only after the wait.
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  shell::PortalFileChooser chooser(shell::GLibLoopThread::Instance());
  chooser.start(request, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    wake = true;
    woken.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_TRUE(woken.wait_for(lock, std::chrono::seconds(60), [&] { return wake; })) << "no answer came";
  // finished() already being true when the callback has fired shows the callback comes after the
  // answer is stored.
  EXPECT_TRUE(chooser.finished());
  return chooser.answer();
}

TEST(PortalFileChooser, ChosenFileComesBackWithTheFilterInUse) {
  FakePortal portal;
  // Compared byte for byte with what comes back; the chooser passes the uri through without
  // decoding it.
  const std::string uri = "file:///tmp/my%20clips/%E6%88%91%E7%9A%84%20clip.AVI";
  portal.answerWith({Script::Reply::Choose, uri, "Avi File"});
  FileChooserAnswer answer = Ask(VideoRequest());

  ASSERT_EQ(answer.outcome, Outcome::Chosen);
  EXPECT_EQ(answer.uris, std::vector<std::string>{uri});
  // The portal sends back only the label "Avi File". The answer carries 1, its position in the
  // request's filters.
  EXPECT_EQ(answer.filter, std::optional<size_t>(1));
  ASSERT_EQ(portal.calls().size(), 1u);
  portaltest::Call call = portal.calls()[0];
  EXPECT_EQ(call.parentWindow, "x11:3a00007");
  EXPECT_EQ(call.title, "Open");
  EXPECT_FALSE(call.handleToken.empty());
  EXPECT_FALSE(call.directory);
  EXPECT_EQ(call.currentFolder, std::optional<std::string>("/tmp/my clips/"));
  EXPECT_EQ(call.currentFilter, "Avi File");
  ASSERT_EQ(call.filters.size(), 2u);
  EXPECT_EQ(call.filters[0].first, "All Video");
  EXPECT_EQ(call.filters[0].second, (std::vector<std::string>{"*.[aA][vV][iI]", "*.[mM][pP][gG]"}));
}

// Version 3 (Debian 12's portal) has the folder chooser but no starting folder for OpenFile;
// before it there is no folder chooser at all, and the request is not made.
TEST(PortalFileChooser, AsksOnlyForWhatThePortalVersionOffers) {
  struct Case {
    guint32 version;
    bool directory;
    Outcome outcome;
    size_t calls;
    bool folderSent;
  };
  // Version 4 gets the folder. Version 3 is still asked, for files or folders, but without
  // current_folder. Version 2 is asked for files, but a folder request ends Unavailable without
  // any call. No case carries a reason.
  for (const Case& c : {Case{4, false, Outcome::Chosen, 1, true}, Case{3, false, Outcome::Chosen, 1, false},
                        Case{3, true, Outcome::Chosen, 1, false}, Case{2, true, Outcome::Unavailable, 0, false},
                        Case{2, false, Outcome::Chosen, 1, false}}) {
    SCOPED_TRACE("version " + std::to_string(c.version) + (c.directory ? ", folder" : ", file"));
    // A fresh portal for each case, since the version is fixed when the portal is constructed.
    FakePortal portal(c.version);
    portal.answerWith({Script::Reply::Choose, "file:///tmp/", ""});
    shell::FileChooserRequest request = VideoRequest();
    request.directory = c.directory;
    FileChooserAnswer answer = Ask(request);
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_TRUE(answer.reason.empty()) << answer.reason;
    ASSERT_EQ(portal.calls().size(), c.calls);
    // With no call recorded there is nothing to inspect.
    if (c.calls == 0) continue;
    EXPECT_EQ(portal.calls()[0].directory, c.directory);
    EXPECT_EQ(portal.calls()[0].currentFolder.has_value(), c.folderSent);
  }
}

TEST(PortalFileChooser, CancelAndErrorsAreToldApart) {
  struct Case {
    Script::Reply reply;
    Outcome outcome;
    bool noted;
  };
  // Only a user's cancel is Cancelled and silent. Response code 2 and a D-Bus error both become
  // Unavailable and carry a reason.
  for (const Case& c : {Case{Script::Reply::Cancel, Outcome::Cancelled, false},
                        Case{Script::Reply::EndOtherwise, Outcome::Unavailable, true},
                        Case{Script::Reply::Fail, Outcome::Unavailable, true}}) {
    SCOPED_TRACE(static_cast<int>(c.reply));
    FakePortal portal;
    portal.answerWith({c.reply, "", ""});
    FileChooserAnswer answer = Ask(VideoRequest());
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_TRUE(answer.uris.empty());
    EXPECT_EQ(!answer.reason.empty(), c.noted) << answer.reason;
  }
}

// Without a portal there is nothing to note: the caller quietly uses its own chooser.
TEST(PortalFileChooser, NoPortalOrNoBusIsUnavailableWithoutANote) {
  {
    // The bus is up and DBUS_SESSION_BUS_ADDRESS points at it, but no portal name is owned on it.
    FakePortal bus(4, FakePortal::Service::Absent);
    FileChooserAnswer answer = Ask(VideoRequest());
    EXPECT_EQ(answer.outcome, Outcome::Unavailable);
    EXPECT_EQ(answer.reason, "");
  }
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string savedAddress = address ? address : "", savedRuntime = runtime ? runtime : "";
  // With the variable unset and the runtime folder pointing nowhere, the chooser has no session
  // bus to reach.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  FileChooserAnswer answer = Ask(VideoRequest());
  // Each variable is put back as it was: reset if it had a value, left unset otherwise.
  if (address) setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
  runtime ? setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(answer.outcome, Outcome::Unavailable);
  EXPECT_EQ(answer.reason, "");
}

TEST(PortalFileChooser, LocalPathDecodesFileUrisAndRefusesOthers) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  };
  for (const Case& c : {Case{"file:///home/u/my%20clip.avi", "/home/u/my clip.avi"},
                        Case{"file:///home/u/%E8%A7%86%E9%A2%91/a%25b.avi", "/home/u/视频/a%b.avi"},
                        Case{"file://localhost/tmp/x.avi", "/tmp/x.avi"},
                        Case{"file://otherhost/tmp/x.avi", std::nullopt},
                        Case{"sftp://host/tmp/x.avi", std::nullopt},
                        Case{"https://example.org/x.avi", std::nullopt}}) {
    // File URIs with an empty host or localhost become paths with their percent-escapes decoded,
    // so %20 becomes a space and %25 becomes %. Any other host or scheme gives nullopt.
    EXPECT_EQ(shell::PortalFileChooser::LocalPath(c.uri), c.path) << c.uri;
  }
}

}  // namespace
