/*
 * Runs web requests against local files and a loopback HTTP server and checks how they end:
 * result, response code, error text and body. A typical test makes a Harness, gives the server its
 * routes, sends, then runs frames until IsDone, since transfers advance only there, and reads the
 * results after that. Ending early, by Abort or by dropping the request object, is tested as well.
 * The concurrency limit and the waiting and running counts are static, so one queue serves all
 * requests.
 */
#include "engine/net/WebRequest.h"

#include "engine/assets/Bundle.h"
#include "engine/scene/World.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace wr {
namespace {

using test::Harness;
using test::HttpResponse;
using test::HttpServer;

// A component whose routine owns a request, as game code does.
class RequestOwner : public Component {
    WR_COMPONENT(RequestOwner, Component)
public:
    // Set between AddComponent and the first frame, since Start launches the routine that reads
    // it.
    std::string url;
    bool finished = false;
    WebResult seen = WebResult::InProgress;
    Routine Fetch() {
        auto req = WebRequest::Get(url);
        req->timeoutSec = 5;
        co_await req->SendWebRequest();
        // The request is a local of the coroutine and goes with it, so what the test wants to see
        // is copied into the component first.
        seen = req->GetResult();
        finished = true;
    }
    void Start() override { StartRoutine(Fetch()); }
};
WR_REGISTER_COMPONENT(RequestOwner) {}

TEST(WebRequest, FileUrlReadsBytesExactlyAndIsDoneOnTheNextFrameNotTheSame) {
    Harness h;
    const std::string dir = test::MakeTempDir("wr-net");
    // The explicit length of 10 keeps the zero byte, where a plain C string would end after "bin".
    // The payload is 200010 bytes in all and holds a zero, a 0xff and a line ending, which text
    // handling could spoil.
    const std::string payload = std::string("bin\0ary\xff\r\n", 10) + std::string(200000, 'x');
    test::WriteFile(dir + "/data.bin", payload);

    auto req = WebRequest::Get("file://" + dir + "/data.bin");
    req->Send();
    EXPECT_FALSE(req->IsDone());  // transfers advance in the frame loop only
    h.RunFrames(1);
    ASSERT_TRUE(req->IsDone());
    EXPECT_EQ(req->GetResult(), WebResult::Success);
    EXPECT_EQ(req->GetData(), payload);
    EXPECT_EQ(req->GetDownloadProgress(), 1.0f);
    EXPECT_TRUE(req->GetError().empty());

    // A bare absolute path reads the same file.
    auto bare = WebRequest::Get(dir + "/data.bin");
    bare->Send();
    h.RunFrames(1);
    EXPECT_EQ(bare->GetResult(), WebResult::Success);
    EXPECT_EQ(bare->GetData().size(), payload.size());

    auto missing = WebRequest::Get("file://" + dir + "/nothing.bin");
    missing->Send();
    h.RunFrames(1);
    ASSERT_TRUE(missing->IsDone());
    // A missing file also ends one frame after Send, with the same result as a network failure.
    EXPECT_EQ(missing->GetResult(), WebResult::ConnectionError);
    EXPECT_FALSE(missing->GetError().empty());
    std::filesystem::remove_all(dir);
}

struct HttpCase {
    const char* name;
    HttpResponse response;
    double timeoutSec;
    WebResult result;
    // Stays 0 when no status line came before the request ended.
    long code;
    const char* errorHas;  // part of the error text; "" for none expected
};

TEST(WebRequest, HttpAnswersOkMissingSlowAndCutShort) {
    const std::string body = "hello from the loopback server";
    // In "slow" the 0.3 s limit passes before the 3 s delay, so no headers come and the code is 0.
    // In the two broken bodies, 5 bytes out of 30, the headers did come: the code is 200 although
    // the result is ConnectionError, so a 200 alone proves no success. "imed out" matches with a
    // capital or a small T.
    const HttpCase cases[] = {
        {"ok", HttpResponse::Ok(body), 5, WebResult::Success, 200, ""},
        {"missing", HttpResponse::Status(404, "nope"), 5, WebResult::ProtocolError, 404, "404 Not Found"},
        {"server error", HttpResponse::Status(503), 5, WebResult::ProtocolError, 503, "503"},
        {"slow", HttpResponse::Ok(body).Delay(3), 0.3, WebResult::ConnectionError, 0, "imed out"},
        {"stalls mid-body", HttpResponse::Ok(body).Truncate(5).Hang(), 0.3, WebResult::ConnectionError, 200, "imed out"},
        {"cut short", HttpResponse::Ok(body).Truncate(5), 5, WebResult::ConnectionError, 200, ""},
    };
    Harness h;
    HttpServer server;
    for (const HttpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name;
        server.Route(path, c.response);
        auto req = WebRequest::Get(server.Url(path));
        req->timeoutSec = c.timeoutSec;
        req->Send();
        ASSERT_TRUE(test::RunFramesUntilReal(
            h, [&] { return req->IsDone(); }, 10));
        EXPECT_EQ(req->GetResult(), c.result) << req->GetError();
        EXPECT_EQ(req->GetResponseCode(), c.code);
        // find("") gives 0 and never npos, so an empty errorHas passes here; the check below still
        // asks a failed case for some error text.
        EXPECT_NE(req->GetError().find(c.errorHas), std::string::npos) << req->GetError();
        if (c.result == WebResult::Success)
            EXPECT_EQ(req->GetText(), body);
        else
            EXPECT_FALSE(req->GetError().empty());
    }
}

TEST(WebRequest, UserAgentIsTheOneTheGamePassesIn) {
    // The engine names no game: without an identity a request carries no agent at all.
    for (const std::string& agent : {std::string("ToyBox/2.5"), std::string()}) {
        SCOPED_TRACE(agent);
        test::HarnessConfig cfg;
        cfg.identity.userAgent = agent;
        Harness h(cfg);
        HttpServer server;
        server.Route("/who", HttpResponse::Ok("hi"));
        auto req = WebRequest::Get(server.Url("/who"));
        req->Send();
        ASSERT_TRUE(test::RunFramesUntilReal(
            h, [&] { return req->IsDone(); }, 10));
        const std::vector<test::HttpRequest> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& headers = requests[0].headers;
        // at() throws on a missing key, but a message is built only when the check fails, and here
        // that means the key is there.
        if (agent.empty())
            EXPECT_FALSE(headers.contains("user-agent")) << headers.at("user-agent");
        else
            EXPECT_EQ(headers.contains("user-agent") ? headers.at("user-agent") : "", agent);
    }
}

TEST(WebRequest, RefusedConnectionIsAnErrorNotAHang) {
    Harness h;
    int port = 0;
    {
        HttpServer gone;
        port = gone.GetPort();
    }  // nothing listens there any more
    auto req = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    // Shorter than the wait below, so an unanswered connect would still end as an error within it.
    req->connectTimeoutSec = 2;
    req->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return req->IsDone(); }, 10));
    EXPECT_EQ(req->GetResult(), WebResult::ConnectionError);
    EXPECT_FALSE(req->GetError().empty());
}

TEST(WebRequest, RoutineResumesWhenDoneAndOwnerDestroyedMidTransferAbortsCleanly) {
    Harness h;
    HttpServer server;
    server.Route("/fast", HttpResponse::Ok("quick"));
    // One byte, then an open connection: this transfer cannot complete, only time out or be
    // dropped.
    server.Route("/forever", HttpResponse::Ok("never").Truncate(1).Hang());

    SceneObject* a = World::Get().CreateObject("fetcher");
    auto* ok = a->AddComponent<RequestOwner>();
    ok->url = server.Url("/fast");
    SceneObject* b = World::Get().CreateObject("doomed");
    auto* doomed = b->AddComponent<RequestOwner>();
    doomed->url = server.Url("/forever");
    // Waiting for the server to see /forever as well makes sure that the second transfer is under
    // way when its owner goes; otherwise a request that had not started might be dropped instead.
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return ok->finished && server.RequestCount("/forever") == 1; }, 10));
    EXPECT_EQ(ok->seen, WebResult::Success);

    // The routine's frame owns the request: destroying its component drops it mid-transfer.
    World::Get().Destroy(b);
    // The pointer doomed must not be used from here on; the frames let the teardown and the
    // network layer run.
    h.RunFrames(3);
    // The network layer still serves new requests afterwards.
    auto again = WebRequest::Get(server.Url("/fast"));
    again->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return again->IsDone(); }, 10));
    EXPECT_EQ(again->GetText(), "quick");
}

TEST(WebRequest, AbortEndsAtOnceAndBodyLimitIsEnforced) {
    Harness h;
    HttpServer server;
    server.Route("/forever", HttpResponse::Ok("never").Truncate(1).Hang());
    server.Route("/big", HttpResponse::Ok(std::string(100000, 'b')));

    auto req = WebRequest::Get(server.Url("/forever"));
    req->Send();
    h.RunFrames(2);
    req->Abort();
    // No frame runs between Abort and this check, so Abort itself has to set the result.
    EXPECT_TRUE(req->IsDone());
    EXPECT_EQ(req->GetResult(), WebResult::ConnectionError);

    auto big = WebRequest::Get(server.Url("/big"));
    big->maxBodyBytes = 1000;
    big->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return big->IsDone(); }, 10));
    EXPECT_EQ(big->GetResult(), WebResult::ConnectionError);
    // ConnectionError has several causes in these tests; the text shows that it was the limit.
    EXPECT_NE(big->GetError().find("larger than"), std::string::npos) << big->GetError();
    EXPECT_LE(big->GetData().size(), 1000u);
}

TEST(WebRequest, BundleRequestOpensZipAndTurnsBadBytesIntoAnError) {
    Harness h;
    HttpServer server;
    server.Route("/car.bundle", HttpResponse::Ok(test::MakeZip({{"Vehicles/car.prefab.json", R"({"name": "car"})"}})));
    server.Route("/junk.bundle", HttpResponse::Ok("this is not a zip file at all"));

    auto good = GetAssetBundle(server.Url("/car.bundle"));
    good->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return good->IsDone(); }, 10));
    ASSERT_EQ(good->GetResult(), WebResult::Success) << good->GetError();
    auto bundle = DownloadHandlerAssetBundle::GetContent(*good);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetName(), "car");
    // The entry Vehicles/car.prefab.json answers to its bare name, without folder or extensions.
    EXPECT_TRUE(bundle->Contains("car"));

    auto junk = GetAssetBundle(server.Url("/junk.bundle"));
    junk->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return junk->IsDone(); }, 10));
    // The HTTP answer itself was a plain 200; a result of its own separates bad content from a bad
    // connection.
    EXPECT_EQ(junk->GetResult(), WebResult::DataProcessingError);
    EXPECT_NE(junk->GetError().find("not a readable bundle"), std::string::npos) << junk->GetError();
    // A failed request hands out null, not an empty bundle.
    EXPECT_EQ(DownloadHandlerAssetBundle::GetContent(*junk), nullptr);
}

TEST(WebRequest, WaitingRequestsStartHighPriorityFirstThenInOrderSent) {
    Harness h;
    HttpServer server;
    server.Route("/hold", HttpResponse::Ok("held").Delay(0.3));
    for (const char* p : {"/low1", "/low2", "/normal", "/high1", "/high2"}) server.Route(p, HttpResponse::Ok(p));
    // With one slot, the order in which the server sees requests is the order in which they were
    // started.
    WebRequest::SetMaxConcurrent(1);

    auto hold = WebRequest::Get(server.Url("/hold"));
    hold->Send();
    h.RunFrames(1);  // the one slot is taken
    std::vector<std::unique_ptr<WebRequest>> reqs;
    auto send = [&](const char* path, WebPriority prio) {
        reqs.push_back(WebRequest::Get(server.Url(path)));
        reqs.back()->priority = prio;
        reqs.back()->Send();
    };
    // The order sent differs from the order expected, so plain first come, first served would fail
    // the check.
    send("/low1", WebPriority::Low);
    send("/normal", WebPriority::Normal);
    send("/high1", WebPriority::High);
    send("/low2", WebPriority::Low);
    send("/high2", WebPriority::High);
    // Sending runs no frame, so nothing has left the queue yet: five wait while /hold runs.
    EXPECT_EQ(WebRequest::WaitingCount(), 5u);
    EXPECT_EQ(WebRequest::RunningCount(), 1u);
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return std::all_of(reqs.begin(), reqs.end(), [](auto& r) { return r->IsDone(); }); }, 10));
    std::vector<std::string> order;
    for (const auto& r : server.Requests()) order.push_back(r.path);
    // /hold stays first, as a higher priority does not push out a running request. The rest go by
    // priority, and within one priority by time of sending: /low1 before /low2.
    EXPECT_EQ(order, (std::vector<std::string>{"/hold", "/high1", "/high2", "/normal", "/low1", "/low2"}));

    // A request dropped while it waits never reaches the server.
    reqs.clear();
    auto hold2 = WebRequest::Get(server.Url("/hold"));
    hold2->Send();
    // Takes the only slot again, so that the next request has to wait.
    h.RunFrames(1);
    auto dropped = WebRequest::Get(server.Url("/low1"));
    dropped->Send();
    // The destructor takes the request out of the queue at once, with no frame in between.
    dropped.reset();
    EXPECT_EQ(WebRequest::WaitingCount(), 0u);
}

TEST(WebRequest, StallRedirectsAndAnnouncedSizeAreRefused) {
    Harness h;
    HttpServer server;
    // Headers and one byte, then silence: the stall limit ends it long before the total limit.
    server.Route("/stall", HttpResponse::Ok("0123456789").Truncate(1).Hang());
    // A file URL works when asked for directly, as the first test shows, but not as the target of
    // a redirect.
    server.Route("/to-file", HttpResponse::Status(302).Header("Location", "file:///etc/hostname"));
    server.Route("/to-ftp", HttpResponse::Status(302).Header("Location", "ftp://127.0.0.1/x"));
    server.Route("/to-ok", HttpResponse::Status(302).Header("Location", server.Url("/ok")));
    server.Route("/ok", HttpResponse::Ok("fine"));
    server.Route("/big", HttpResponse::Ok(std::string(5000, 'b')));

    auto stall = WebRequest::Get(server.Url("/stall"));
    stall->stallTimeoutSec = 1;
    // The wait below gives up at 10, so an end within it cannot come from this 30 s limit.
    stall->timeoutSec = 30;
    stall->Send();
    // The frames go on while the transfer waits: the poll never blocks on it.
    h.RunFrames(30);
    EXPECT_FALSE(stall->IsDone());
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return stall->IsDone(); }, 10));
    EXPECT_EQ(stall->GetResult(), WebResult::ConnectionError) << stall->GetError();

    for (const char* path : {"/to-file", "/to-ftp"}) {
        auto r = WebRequest::Get(server.Url(path));
        r->Send();
        ASSERT_TRUE(test::RunFramesUntilReal(
            h, [&] { return r->IsDone(); }, 10));
        EXPECT_NE(r->GetResult(), WebResult::Success) << path;
        EXPECT_EQ(r->GetData().find("fine"), std::string::npos);
    }
    auto followed = WebRequest::Get(server.Url("/to-ok"));
    followed->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return followed->IsDone(); }, 10));
    // Redirects as such are followed; the two above are refused for their scheme.
    EXPECT_EQ(followed->GetResult(), WebResult::Success) << followed->GetError();
    EXPECT_EQ(followed->GetText(), "fine");

    // The server announces 5000 bytes: refused before the body is taken.
    auto big = WebRequest::Get(server.Url("/big"));
    big->maxBodyBytes = 100;
    big->Send();
    ASSERT_TRUE(test::RunFramesUntilReal(
        h, [&] { return big->IsDone(); }, 10));
    EXPECT_EQ(big->GetResult(), WebResult::ConnectionError);
    EXPECT_NE(big->GetError().find("larger than"), std::string::npos) << big->GetError();
    // Stricter than the earlier limit test, which accepts up to maxBodyBytes of data.
    EXPECT_TRUE(big->GetData().empty());
}

}  // namespace
}  // namespace wr
