// The patch worker against a release served from memory, in a temporary
// player folder: the roads through a run, the reporter's throttle on a
// clock moved by the test, the activation of a full install and of a patch,
// and a run stopped at every step boundary (the fault hook throws there, so
// the disk holds exactly what a kill at that point leaves).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "patch/release_assets.hpp"
#include "platform/digest.hpp"
#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"
#include "sample/hostile_archive.hpp"
#include "support/env_guard.hpp"
#include "support/temp_dir.hpp"
#include "support/temp_folders.hpp"
#include "file_tree.hpp"

namespace vanto::patch {
namespace {
namespace fs = std::filesystem;
using sample::HostileEntry;
using sample::hostile_file;
using namespace std::chrono_literals;

constexpr std::string_view kUrl = "https://cdn.test/releases/v1/manifest.json";

// The release server: files by URL, each GET logged and its body bytes counted.
struct Server {
    std::map<std::string, std::string> files;
    std::vector<std::string> requested;
    std::map<std::string, std::uint64_t> sent;
    bool down = false;
};

class MemoryResponse final : public HttpResponse {
public:
    MemoryResponse(int status, std::string body, std::optional<std::string> range, std::uint64_t* sent)
        : status_(status), body_(std::move(body)), range_(std::move(range)), sent_(sent) {}
    int status() const override { return status_; }
    std::optional<std::string> header(std::string_view name) const override {
        if (equal_ignoring_ascii_case(name, "Content-Range")) return range_;
        return std::nullopt;
    }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        // Small pieces: a download has chunk boundaries inside it.
        const std::size_t n = std::min({into.size(), body_.size() - at_, std::size_t{100}});
        std::copy_n(body_.data() + at_, n, into.data());
        at_ += n;
        *sent_ += n;
        return n;
    }
    HttpFault fault() const override { return HttpFault::none; }

private:
    int status_;
    std::string body_;
    std::optional<std::string> range_;
    std::uint64_t* sent_;
    std::size_t at_ = 0;
};

class MemoryHttp final : public HttpClient {
public:
    explicit MemoryHttp(Server& s) : s_(s) {}
    Result<std::unique_ptr<HttpResponse>> get(const HttpRequest& request) override {
        s_.requested.push_back(request.url);
        if (s_.down) return fail("could not connect: connection refused");
        auto found = s_.files.find(request.url);
        if (found == s_.files.end()) return std::unique_ptr<HttpResponse>(new MemoryResponse(404, {}, {}, &s_.sent[request.url]));
        std::string body = found->second;
        for (const auto& [name, value] : request.headers) {
            if (name == "Range") {
                const std::uint64_t from = std::stoull(value.substr(6));
                const std::string range = fmt::format("bytes {}-{}/{}", from, body.size() - 1, body.size());
                return std::unique_ptr<HttpResponse>(
                    new MemoryResponse(206, body.substr(from), range, &s_.sent[request.url]));
            }
        }
        return std::unique_ptr<HttpResponse>(new MemoryResponse(200, std::move(body), {}, &s_.sent[request.url]));
    }

private:
    Server& s_;
};

struct Release {
    std::string manifest_text;
    std::string digest;
    Manifest manifest;
    std::map<std::string, std::string> tree;  // every file of the release
};

std::string zip_text(const std::vector<HostileEntry>& entries) {
    const auto bytes = sample::write_hostile_zip(entries);
    return std::string(bytes.begin(), bytes.end());
}

// A format 1 release of these packages, served by `server`.
Release publish(Server& server, const std::vector<std::vector<std::pair<std::string, std::string>>>& packages) {
    Release r;
    r.manifest.format = 1;
    r.manifest.version = "v1";
    for (std::size_t i = 0; i < packages.size(); ++i) {
        std::vector<HostileEntry> entries;
        std::uint64_t unpacked = 0;
        for (const auto& [name, content] : packages[i]) {
            entries.push_back(hostile_file(name, content));
            unpacked += content.size();
            r.tree[name] = content;
        }
        const std::string zip = zip_text(entries);
        const std::string name = fmt::format("assets-{:03}.zip", i + 1);
        r.manifest.packages.push_back(Package{name, platform::sha256_hex(zip), zip.size(), unpacked, entries.size()});
        server.files[fmt::format("https://cdn.test/releases/v1/{}", name)] = zip;
    }
    r.manifest_text = canonical_manifest_text(r.manifest);
    r.digest = platform::sha256_hex(r.manifest_text);
    server.files[std::string(kUrl)] = r.manifest_text;
    return r;
}

const std::vector<std::pair<std::string, std::string>> kBase = {
    {"param.ini", "[SERVER]\n"}, {"cVer.bin", "v1"}, {"data/gui/main.xml", "<ui/>"}, {"textures/a.dds", "aaaa"}};


std::string file_text(const fs::path& p) {
    auto b = platform::read_file(p);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

struct Killed {};

class Worker : public ::testing::Test {
protected:
    fs::path player() const { return dir.path() / "player"; }
    fs::path record() const { return release_record_path(player(), kUrl); }
    fs::path assets() const { return player() / "assets"; }

    PatchWorkerParams params() {
        PatchWorkerParams p;
        p.player_folder = player();
        p.source = ReleaseSource{std::string(kUrl), builtin, std::nullopt};
        p.clock = &clock;
        p.make_client = [this](const ReleaseSource&) { return std::make_unique<MemoryHttp>(server); };
        p.fault_point = [this](std::string_view point) {
            if (point != kill_at || ++kill_seen < kill_nth) return;
            if (kill_for_real) ::raise(SIGKILL);
            throw Killed{};
        };
        return p;
    }
    Result<fs::path> run() {
        messages.clear();
        kill_seen = 0;
        // The thread's body on this thread: the run, its Finished message,
        // the removal of what it set aside, and the channel closed.
        auto [sender, receiver] = make_release_channel();
        run_patch_thread(params(), std::move(sender));
        std::optional<Result<fs::path>> outcome;
        while (true) {
            auto got = receiver.try_receive();
            if (!std::holds_alternative<ReleaseUpdate>(got)) break;
            auto& update = std::get<ReleaseUpdate>(got);
            if (auto* p = std::get_if<ReleaseProgress>(&update)) messages.push_back(*p);
            if (auto* f = std::get_if<ReleaseFinished>(&update)) outcome = std::move(f->outcome);
        }
        if (!outcome) return fail("no Finished message");
        return std::move(*outcome);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (out.empty() || out.back() != m.label) out.emplace_back(m.label);
        return out;
    }

    test::TempDir dir;
    Server server;
    platform::Clock clock;
    std::string kill_at;
    int kill_nth = 1;  // the run stops at this passage of `kill_at`
    int kill_seen = 0;
    bool kill_for_real = false;
    std::string builtin = std::string(64, 'e');  // the built-in release digest
    std::vector<ReleaseProgress> messages;

    void stop_at_every_step(bool real_kill);
};

TEST_F(Worker, FullInstallThenCurrentStartNeedsOneRequest) {
    const Release r = publish(server, {kBase, {{"textures/b.dds", "bbbb"}, {"data/gui/more.xml", "<more/>"}}});
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(*outcome, assets() / r.digest);
    EXPECT_EQ(fixture::release_tree(*outcome), r.tree);
    EXPECT_EQ(file_text(*outcome / ".complete"), "v1");
    EXPECT_EQ(file_text(*outcome / ".manifest.json"), r.manifest_text);
    EXPECT_EQ(file_text(record()), r.digest);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Checking for patches", "Downloading", "Extracting", "Downloading",
                                                  "Extracting", "Starting game"}));
    EXPECT_FALSE(fs::exists(assets() / (r.digest + ".partial")));
    EXPECT_TRUE(fs::exists(player() / "pack-cache" / (r.manifest.packages[0].sha256 + ".zip")));

    server.requested.clear();
    const auto record_time = fs::last_write_time(record());
    auto again = run();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *outcome);
    EXPECT_EQ(server.requested, std::vector<std::string>{std::string(kUrl)});
    EXPECT_EQ(labels(), std::vector<std::string>{"Checking for patches"});
    EXPECT_EQ(fs::last_write_time(record()), record_time);

    // A record of the digest and a line feed is no record: the built-in digest
    // is looked up, and the record is written again.
    ASSERT_TRUE(platform::write_file_atomic(record(), r.digest + "\n"));
    ASSERT_TRUE(platform::write_file_atomic(*outcome / ".manifest.json", std::string_view("old")));
    ASSERT_TRUE(run());
    EXPECT_EQ(file_text(record()), r.digest);
    EXPECT_EQ(file_text(*outcome / ".manifest.json"), r.manifest_text);
}

TEST_F(Worker, SecondCopyEndsAtOnceWithoutACause) {
    publish(server, {kBase});
    fs::create_directories(player());
    auto held = platform::OpenFile::open_read_write(player() / "install.lock");
    ASSERT_TRUE(held);
    ASSERT_TRUE(platform::lock_file_exclusive(*held).value_or(false));
    auto outcome = run();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message, "Another copy of the game is installing files");
    EXPECT_TRUE(outcome.error().causes.empty());
    EXPECT_TRUE(server.requested.empty());
}

TEST_F(Worker, UnreachableServerFallsBackToTheInstalledRelease) {
    const Release r = publish(server, {kBase});
    {
        auto nothing = [&] {
            server.down = true;
            return run();
        }();
        ASSERT_FALSE(nothing);
        EXPECT_EQ(nothing.error().message, "Checking the CDN for patches");
    }
    server.down = false;
    ASSERT_TRUE(run());
    server.down = true;
    log::Capture cap(log::Level::warn);
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(*outcome, assets() / r.digest);
    EXPECT_EQ(labels(), std::vector<std::string>{"Checking for patches"});
    const auto lines = cap.lines();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("Patch check unavailable, using the installed release: Checking the CDN "
                                              "for patches: ") != std::string::npos;
                            }),
              1);
}

TEST_F(Worker, OversizedManifestEndsTheRunEvenWithARelease) {
    publish(server, {kBase});
    ASSERT_TRUE(run());
    server.files[std::string(kUrl)] = std::string(262145, ' ');
    auto outcome = run();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message, "The release manifest is too large");
}

TEST_F(Worker, SeededCountReadsOneStrictNumber) {
    test::TempDir markers;
    struct Case {
        const char* text;
        std::uint64_t expected;
    };
    const Case cases[] = {{"3", 3}, {"+3", 3}, {"3\n", 0}, {"-3", 0}, {"6", 0}, {"5", 5}, {"", 0}, {" 3", 0},
                          {"99999999999999999999", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::write_file_atomic(markers.path() / ".seeded", std::string_view(c.text)));
        EXPECT_EQ(read_seeded_count(std::nullopt, markers.path(), 5), c.expected) << c.text;
    }
    EXPECT_EQ(read_seeded_count(2, markers.path(), 5), 2u);
    fs::remove(markers.path() / ".seeded");
    EXPECT_EQ(read_seeded_count(std::nullopt, markers.path(), 5), 0u);
}

TEST_F(Worker, SeededAndMarkedPackagesAreSkippedButCounted) {
    const Release r = publish(server, {{{"textures/1.dds", "1"}}, {{"textures/2.dds", "2"}}, {{"textures/3.dds", "3"}},
                                       {{"textures/4.dds", "4"}, {"cVer.bin", "v"}, {"param.ini", "p"}},
                                       {{"data/gui/5.xml", "5"}}});
    const fs::path markers = assets() / (r.digest + ".partial") / "packages";
    fs::create_directories(markers);
    ASSERT_TRUE(platform::write_file_atomic(markers / ".seeded", std::string_view("3")));
    ASSERT_TRUE(platform::write_file_atomic(markers / "assets-004.zip.done", std::string_view()));
    // Package 4 is marked but its files are not in place: the run trusts the marker.
    fs::create_directories(assets() / (r.digest + ".partial") / "files" / "textures");
    ASSERT_TRUE(platform::write_file_atomic(assets() / (r.digest + ".partial") / "files" / "cVer.bin", std::string_view("v")));
    ASSERT_TRUE(platform::write_file_atomic(assets() / (r.digest + ".partial") / "files" / "param.ini", std::string_view("p")));
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error().full();
    for (const auto& url : server.requested) {
        EXPECT_EQ(url.find("assets-00") == std::string::npos || url.ends_with("assets-005.zip"), true) << url;
    }
    for (const auto& m : messages) {
        if (m.label == kDownloadingLabel || m.label == kExtractingLabel) {
            EXPECT_EQ(m.package_number, 2u);
            EXPECT_EQ(m.package_count, 2u);
        }
    }
}

TEST_F(Worker, ReporterDropsUnforcedReportsWithin65Ms) {
    auto [sender, receiver] = make_release_channel();
    clock.set(platform::SteadyClock::time_point{} + 10s);
    ProgressReporter reporter(sender, clock, 3, 5);
    reporter.begin();
    reporter.set_package(3);
    clock.advance(64ms);
    reporter.report(kDownloadingLabel, 1, 10, false);
    clock.advance(1ms);
    reporter.report(kDownloadingLabel, 2, 10, false);
    reporter.report(kDownloadingLabel, 3, 10, true);
    clock.set(platform::SteadyClock::time_point{} + 5s);  // the clock went back
    reporter.report(kDownloadingLabel, 4, 10, false);
    std::vector<ReleaseProgress> got;
    while (true) {
        auto r = receiver.try_receive();
        if (!std::holds_alternative<ReleaseUpdate>(r)) break;
        got.push_back(std::get<ReleaseProgress>(std::get<ReleaseUpdate>(r)));
    }
    EXPECT_EQ(got, (std::vector<ReleaseProgress>{{kDownloadingLabel, 1, 2, 2, 10}, {kDownloadingLabel, 1, 2, 3, 10}}));
}

TEST_F(Worker, FullInstallWithoutParamIniIsRefused) {
    publish(server, {{{"cVer.bin", "v"}, {"data/gui/a.xml", "a"}, {"textures/a.dds", "a"}}});
    auto outcome = run();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().full(), "The release is missing required client assets");
}

TEST_F(Worker, FolderAtTheReleasePathIsSetAsideThenRemoved) {
    const Release r = publish(server, {kBase});
    fs::create_directories(assets() / r.digest / "junk");
    std::string seen_aside;
    bool aside_at_record = false;
    kill_at = "none";
    PatchWorkerParams p = params();
    p.fault_point = [&](std::string_view point) {
        if (point == "activated") {
            for (const auto& e : fs::directory_iterator(assets()))
                if (e.path().filename().string().find(".incomplete-") != std::string::npos)
                    seen_aside = e.path().filename().string();
        }
        if (point == "record written") aside_at_record = fs::exists(assets() / seen_aside / "junk");
    };
    auto [sender, receiver] = make_release_channel();
    run_patch_thread(p, std::move(sender));
    auto got = receiver.try_receive();
    ASSERT_TRUE(std::holds_alternative<ReleaseUpdate>(got));
    while (std::holds_alternative<ReleaseUpdate>(got) &&
           !std::holds_alternative<ReleaseFinished>(std::get<ReleaseUpdate>(got)))
        got = receiver.try_receive();
    ASSERT_TRUE(std::holds_alternative<ReleaseUpdate>(got));
    auto& outcome = std::get<ReleaseFinished>(std::get<ReleaseUpdate>(got)).outcome;
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(seen_aside, fmt::format("{}.incomplete-{}", r.digest, platform::process_id()));
    // The run leaves it set aside; the thread removes it after the Finished message.
    EXPECT_TRUE(aside_at_record);
    EXPECT_FALSE(fs::exists(assets() / seen_aside));
    EXPECT_FALSE(fs::exists(*outcome / "junk"));
    EXPECT_EQ(fixture::release_tree(*outcome), r.tree);
}

TEST_F(Worker, HostileArchivesEndTheRunWithNothingOutsideStaging) {
    HostileEntry link = hostile_file("data/gui/link.xml", "../../../../param.ini");
    link.external_attributes = sample::kZipLinkMode << 16;
    const std::vector<std::pair<HostileEntry, std::string>> cases = {
        {hostile_file("../param.ini", "x"), R"(Extracting assets-001.zip: Unexpected archive entry "../param.ini")"},
        {link, R"(Extracting assets-001.zip: Unexpected archive entry "data/gui/link.xml")"},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(message);
        fs::remove_all(player());
        server = Server{};
        Release r = publish(server, {kBase});
        const std::string zip = zip_text({entry});
        r.manifest.packages[0] = Package{"assets-001.zip", platform::sha256_hex(zip), zip.size(), entry.data.size(), 1};
        server.files["https://cdn.test/releases/v1/assets-001.zip"] = zip;
        server.files[std::string(kUrl)] = canonical_manifest_text(r.manifest);
        auto outcome = run();
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().full(), message);
        // Only the lock, the pack cache and the staging folder exist; nothing is activated.
        std::set<std::string> top;
        for (const auto& e : fs::directory_iterator(player())) top.insert(e.path().filename().string());
        EXPECT_EQ(top, (std::set<std::string>{"assets", "install.lock", "pack-cache"}));
        std::set<std::string> in_assets;
        for (const auto& e : fs::directory_iterator(assets())) in_assets.insert(e.path().filename().string());
        const std::string digest = platform::sha256_hex(server.files[std::string(kUrl)]);
        EXPECT_EQ(in_assets, std::set<std::string>{digest + ".partial"});
        for (const auto& e : fs::recursive_directory_iterator(assets())) EXPECT_FALSE(e.is_symlink()) << e.path();
    }
}

// Release A installed, then B = A and one more package: the old release stays
// complete beside the new one, and a file B replaces keeps its old content in A.
TEST_F(Worker, PatchBuildsTheNewReleaseBesideTheOld) {
    const Release a = publish(server, {kBase});
    ASSERT_TRUE(run());
    const Release b = publish(server, {kBase, {{"textures/a.dds", "AAAA"}, {"textures/new.dds", "n"}}});
    server.requested.clear();
    auto outcome = run();
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(*outcome, assets() / b.digest);
    std::map<std::string, std::string> want = a.tree;
    want["textures/a.dds"] = "AAAA";
    want["textures/new.dds"] = "n";
    EXPECT_EQ(fixture::release_tree(*outcome), want);
    EXPECT_EQ(fixture::release_tree(assets() / a.digest), a.tree);
    EXPECT_TRUE(fs::exists(assets() / a.digest / ".complete"));
    EXPECT_EQ(file_text(record()), b.digest);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Checking for patches", "Downloading", "Extracting",
                                                  "Applying patch", "Starting game"}));
    EXPECT_EQ(std::count_if(server.requested.begin(), server.requested.end(),
                            [](const std::string& u) { return u.ends_with("assets-001.zip"); }),
              0);

    // The server goes back to A: its folder, kept complete, starts with no package request.
    server.files[std::string(kUrl)] = a.manifest_text;
    server.requested.clear();
    auto back = run();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, assets() / a.digest);
    EXPECT_EQ(server.requested.size(), 1u);
    EXPECT_EQ(file_text(record()), a.digest);
}

// Every step boundary of a full install and of a patch: after the stop the
// release the next start takes is complete and is exactly the old or the new
// one; with the server down that release starts; with the server up the run
// completes the new release. A stop is an exception thrown at the boundary,
// or, with `real_kill`, SIGKILL in a forked copy of the test, which leaves
// the disk as a killed installer does.
void Worker::stop_at_every_step(bool real_kill) {
    const std::vector<std::string> points = {"Downloading chunk", "downloaded", "Extracting chunk", "package marker",
                                             "merge marker", "link step", "linked", "merged", "manifest written",
                                             "complete written", "activated", "record written", "pruning"};
    int stops = 0;
    for (bool patch : {false, true}) {
        for (const std::string& point : points) {
            SCOPED_TRACE(fmt::format("{} {}", patch ? "patch" : "full install", point));
            fs::remove_all(player());
            server = Server{};
            std::optional<Release> old;
            if (patch) {
                old = publish(server, {kBase, {{"textures/old.dds", "o"}}});
                ASSERT_TRUE(run());
                fs::create_directories(assets() / std::string(64, 'f'));  // an older release, to prune
            }
            const Release next = publish(server, {kBase, {{"textures/old.dds", "o"}},
                                                  {{"textures/a.dds", "AAAA"}, {"data/gui/new.xml", std::string(3000, 'n')}}});
            kill_at = point;
            bool killed = false;
            if (real_kill) {
                kill_for_real = true;
                const pid_t child = ::fork();
                if (child == 0) {
                    (void)run();
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                kill_for_real = false;
            } else {
                try {
                    (void)run();
                } catch (const Killed&) {
                    killed = true;
                }
            }
            kill_at.clear();
            if (!killed) continue;  // this road has no such boundary
            ++stops;
            // What the next start would take.
            const std::string recorded = file_text(record());
            const fs::path taken = platform::is_sha256_hex(recorded) ? assets() / recorded : fs::path();
            if (patch || fs::exists(taken / ".complete")) {
                ASSERT_TRUE(fs::exists(taken / ".complete")) << recorded;
                const auto tree = fixture::release_tree(taken);
                EXPECT_TRUE(tree == next.tree || (old && tree == old->tree));
            }
            server.down = true;
            auto offline = run();
            if (offline) {
                const auto tree = fixture::release_tree(*offline);
                EXPECT_TRUE(tree == next.tree || (old && tree == old->tree));
            } else {
                EXPECT_FALSE(patch) << offline.error().full();
            }
            server.down = false;
            auto finished = run();
            ASSERT_TRUE(finished) << finished.error().full();
            EXPECT_EQ(*finished, assets() / next.digest);
            EXPECT_EQ(fixture::release_tree(*finished), next.tree);
            EXPECT_EQ(file_text(record()), next.digest);
            // Every byte of every package was sent once over all the runs (a
            // forked run's sends are counted in its own copy of the server).
            if (!real_kill) {
                for (const Package& p : next.manifest.packages) {
                    EXPECT_EQ(server.sent[fmt::format("https://cdn.test/releases/v1/{}", p.name)], p.bytes) << p.name;
                }
            }
            if (patch) EXPECT_TRUE(fs::exists(assets() / old->digest / ".complete"));
            // Folders of other releases go once a run activates; a start that
            // finds the release already recorded complete writes nothing more.
            const bool activated_before =
                point == "complete written" || point == "record written" || point == "pruning";
            if (!activated_before) EXPECT_FALSE(fs::exists(assets() / std::string(64, 'f')));
        }
    }
    // A full install passes 8 of the boundaries (nothing to prune, no patch
    // steps), a patch 12.
    EXPECT_EQ(stops, 20);
}

TEST_F(Worker, RunStoppedAtAnyStepLeavesAWorkingInstall) { stop_at_every_step(false); }

TEST_F(Worker, RunKilledAtAnyStepLeavesAWorkingInstall) { stop_at_every_step(true); }

// The kill matrix. Release A is installed; B is either A and one package
// (changing textures/a.dds, adding files and a folder A lacks: a patch) or a
// release sharing no package with A (a full install). Each runs with the
// record naming A, and without a record, A found through the built-in digest.
const std::vector<std::pair<std::string, std::string>> kPatchPackage = {{"textures/a.dds", "AAAA"},
                                                                        {"textures/new.dds", "n"},
                                                                        {"data/gui/new.xml", std::string(3000, 'n')},
                                                                        {"sounds/s.wav", "s"}};
const std::vector<std::pair<std::string, std::string>> kOtherBase = {
    {"param.ini", "[SERVER]\n"}, {"cVer.bin", "v2"}, {"data/gui/main.xml", "<ui v2/>"}, {"textures/a.dds", "bbbb"}};

std::vector<std::vector<std::pair<std::string, std::string>>> next_packages(bool patch) {
    if (patch) return {kBase, kPatchPackage};
    return {kOtherBase, {{"textures/new.dds", "n"}, {"data/gui/new.xml", std::string(3000, 'n')}}};
}

// Every file's SHA-256 by its path in the release.
std::map<std::string, std::string> tree_digests(const std::map<std::string, std::string>& tree) {
    std::map<std::string, std::string> out;
    for (const auto& [name, content] : tree) out[name] = platform::sha256_hex(content);
    return out;
}

constexpr std::string_view kChildVariable = "VANTO_TEST_PATCH_KILL";

// A is installed and its record is missing, or names no installed release
// (another one, or A's digest with a line break); the built-in digest names
// A, and B = A and one package. The run stops once the staged files are
// merged. The next start finishes B's folder instead of building it again
// from A's files, and every later start keeps B.
TEST_F(Worker, PatchCutAfterItsMergeWithoutARecordEndsWithTheNewFiles) {
    for (const char* left : {"none", "another release", "A and a line break"}) {
        SCOPED_TRACE(left);
        fs::remove_all(player());
        server = Server{};
        builtin = std::string(64, 'e');
        const Release a = publish(server, {kBase});
        ASSERT_TRUE(run());
        const Release b = publish(server, next_packages(true));
        fs::remove(record());
        if (std::string_view(left) == "another release") ASSERT_TRUE(platform::write_file_atomic(record(), std::string(64, 'c')));
        if (std::string_view(left) == "A and a line break") ASSERT_TRUE(platform::write_file_atomic(record(), a.digest + "\n"));
        builtin = a.digest;
        kill_at = "merged";
        EXPECT_THROW((void)run(), Killed);
        kill_at.clear();
        for (int start = 0; start < 2; ++start) {
            auto outcome = run();
            ASSERT_TRUE(outcome) << outcome.error().full();
            EXPECT_EQ(*outcome, assets() / b.digest);
            EXPECT_EQ(file_text(*outcome / "textures/a.dds"), "AAAA");
            EXPECT_EQ(file_text(*outcome / "textures/new.dds"), "n");
            EXPECT_EQ(fixture::release_tree(*outcome), b.tree);
            EXPECT_EQ(file_text(record()), b.digest);
        }
        EXPECT_EQ(fixture::release_tree(assets() / a.digest), a.tree);
    }
}

// A lock that is held ends the run with the message alone; any other failure
// of the lock is chained under it.
TEST(InstallLock, OnlyAnotherHolderStandsAlone) {
    EXPECT_TRUE(install_lock_outcome(true));
    const auto held = install_lock_outcome(false);
    ASSERT_FALSE(held);
    EXPECT_EQ(held.error().full(), "Another copy of the game is installing files");
    const auto broken = install_lock_outcome(fail("cannot lock: No locks available"));
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().full(), "Another copy of the game is installing files: cannot lock: No locks available");
}

// Every step boundary of each row, and every passage of the boundaries met
// once per package or per file (inside the merge after each file): the run
// stops there, and the next start ends with B's exact files and a record
// naming B, or with an error a Retry completes.
TEST_F(Worker, KillMatrixEndsWithTheManifestsExactTree) {
    const std::vector<std::string> points = {"Downloading chunk", "downloaded", "Extracting chunk", "package marker",
                                             "merge marker", "link step", "linked", "merge file", "merged",
                                             "manifest written", "complete written", "activated", "record written",
                                             "pruning"};
    const std::set<std::string> each_passage = {"downloaded", "package marker", "link step", "merge file", "pruning"};
    struct Row {
        const char* name;
        bool patch;
        bool record;
        std::set<std::string> reached;  // the boundaries this road passes
    };
    const std::set<std::string> common = {"Downloading chunk", "downloaded", "Extracting chunk", "package marker",
                                          "manifest written", "complete written", "record written", "pruning"};
    std::set<std::string> patch_points = common;
    patch_points.insert({"merge marker", "link step", "linked", "merge file", "merged"});
    std::set<std::string> full_points = common;
    full_points.insert("activated");
    const std::vector<Row> rows = {{"patch, record names A", true, true, patch_points},
                                   {"patch, no record", true, false, patch_points},
                                   {"full install, record names A", false, true, full_points},
                                   {"full install, no record", false, false, full_points}};
    for (const Row& row : rows) {
        std::set<std::string> reached;
        int stops = 0, retried = 0;
        for (const std::string& point : points) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(fmt::format("{}: stopped at {} #{}", row.name, point, nth));
                fs::remove_all(player());
                server = Server{};
                builtin = std::string(64, 'e');
                const Release a = publish(server, {kBase});
                ASSERT_TRUE(run());
                fs::create_directories(assets() / std::string(64, 'f'));  // an older release, set aside
                const Release b = publish(server, next_packages(row.patch));
                if (!row.record) {
                    fs::remove(record());
                    builtin = a.digest;
                }
                kill_at = point;
                kill_nth = nth;
                bool killed = false;
                try {
                    (void)run();
                } catch (const Killed&) {
                    killed = true;
                }
                kill_at.clear();
                kill_nth = 1;
                if (!killed) break;
                reached.insert(point);
                ++stops;
                auto outcome = run();
                if (!outcome) {
                    ++retried;
                    outcome = run();
                }
                ASSERT_TRUE(outcome) << outcome.error().full();
                EXPECT_EQ(*outcome, assets() / b.digest);
                EXPECT_EQ(tree_digests(fixture::release_tree(*outcome)), tree_digests(b.tree));
                EXPECT_EQ(file_text(record()), b.digest);
                if (!each_passage.contains(point)) break;
            }
        }
        EXPECT_EQ(reached, row.reached) << row.name;
        EXPECT_EQ(retried, 0) << row.name;
        std::printf("[ matrix ] %s: %d stops, %d retried\n", row.name, stops, retried);
    }
}

// The killed half of the row below, in a process of its own: runs the
// worker on the folder the parent prepared and, at the named boundary, writes
// its process id beside the player folder and waits to be killed. The kill
// runs no destructor: the folder its own fixture made (unused here) goes
// first, and its path goes beside the id for the parent to check.
TEST_F(Worker, ChildRunHeldForTheKill) {
    const char* spec = std::getenv(std::string(kChildVariable).c_str());
    if (!spec) GTEST_SKIP() << "runs only as the child of KilledChildProcessLeavesARunTheNextStartCompletes";
    std::vector<std::string> parts;
    for (std::string_view rest = spec; !rest.empty();) {
        const std::size_t bar = rest.find('|');
        parts.emplace_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    ASSERT_EQ(parts.size(), 5u);
    const fs::path folder = parts[0];
    publish(server, next_packages(parts[4] == "patch"));
    PatchWorkerParams p = params();
    p.player_folder = folder;
    p.source.release_digest = parts[3];
    const std::string point = parts[1];
    const int nth = std::stoi(parts[2]);
    int seen = 0;
    p.fault_point = [&](std::string_view at) {
        if (at != point || ++seen < nth) return;
        (void)platform::write_file_atomic(folder.parent_path() / "child.folder", dir.path().string());
        test::remove_held_temp_folders();
        (void)platform::write_file_atomic(folder.parent_path() / "child.pid", std::to_string(::getpid()));
        for (;;) ::pause();
    };
    auto [sender, receiver] = make_release_channel();
    (void)patch_worker(p, sender);
    FAIL() << "the run passed " << point << " #" << nth;
}

// Rows of the matrix with a real kill: the test program runs again as a
// child, holds at the boundary, and this process kills it with SIGKILL.
TEST_F(Worker, KilledChildProcessLeavesARunTheNextStartCompletes) {
    struct Case {
        bool patch;
        bool record;
        const char* point;
        int nth;
    };
    const std::vector<Case> cases = {{true, false, "merge file", 2},
                                     {true, false, "merged", 1},
                                     {true, true, "link step", 3},
                                     {false, false, "activated", 1}};
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} at {} #{}", c.patch ? "patch" : "full install",
                                 c.record ? "with record" : "without record", c.point, c.nth));
        fs::remove_all(player());
        fs::remove(dir.path() / "child.pid");
        fs::remove(dir.path() / "child.folder");
        server = Server{};
        builtin = std::string(64, 'e');
        const Release a = publish(server, {kBase});
        ASSERT_TRUE(run());
        const Release b = publish(server, next_packages(c.patch));
        if (!c.record) fs::remove(record());
        const std::string digest_for_child = c.record ? std::string(64, 'e') : a.digest;
        test::ScopedEnv env(std::string(kChildVariable),
                            fmt::format("{}|{}|{}|{}|{}", player().string(), c.point, c.nth, digest_for_child,
                                        c.patch ? "patch" : "full"));
        platform::ChildResult child;
        std::atomic<bool> ended = false;
        std::thread runner([&] {
            child = platform::run_child_process({exe.string(), "--gtest_filter=Worker.ChildRunHeldForTheKill"});
            ended = true;
        });
        std::optional<pid_t> pid;
        for (int i = 0; i < 6000 && !pid && !ended; ++i) {
            if (auto text = platform::read_file(dir.path() / "child.pid")) pid = std::stoi(std::string(text->begin(), text->end()));
            else std::this_thread::sleep_for(10ms);
        }
        if (pid) ::kill(*pid, SIGKILL);
        runner.join();
        ASSERT_TRUE(pid.has_value()) << child.output.out << child.output.err;
        EXPECT_EQ(child.output.exit_code, 128 + SIGKILL) << child.output.out;
        const auto child_folder = platform::read_file(dir.path() / "child.folder");
        ASSERT_TRUE(child_folder);
        const fs::path made(std::string(child_folder->begin(), child_folder->end()));
        EXPECT_NE(made, dir.path());
        EXPECT_FALSE(fs::exists(made)) << made;
        if (!c.record) builtin = a.digest;
        auto outcome = run();
        if (!outcome) outcome = run();  // the Retry
        ASSERT_TRUE(outcome) << outcome.error().full();
        EXPECT_EQ(*outcome, assets() / b.digest);
        EXPECT_EQ(tree_digests(fixture::release_tree(*outcome)), tree_digests(b.tree));
        EXPECT_EQ(file_text(record()), b.digest);
    }
}

TEST(PreviousReleaseDigest, OnlyAnotherValidDigest) {
    const std::string d(64, 'a');
    EXPECT_EQ(previous_release_digest(std::nullopt, d), std::nullopt);
    EXPECT_EQ(previous_release_digest(d, d), std::nullopt);
    EXPECT_EQ(previous_release_digest(d + "\n", std::string(64, 'b')), std::nullopt);
    EXPECT_EQ(previous_release_digest(std::string(63, 'a'), std::string(64, 'b')), std::nullopt);
    EXPECT_EQ(previous_release_digest(std::string(64, 'A'), d), std::string(64, 'A'));
}

}  // namespace
}  // namespace vanto::patch
