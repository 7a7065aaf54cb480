#pragma once
// The desktop's download service: one worker thread runs every transfer with libcurl
// (many at once, on one multi handle) and decodes the pictures, so neither a slow server
// nor a large picture holds up a frame. The thread starts with the first job; destroying
// the service ends what still runs as failed ("cancelled") and joins it.
//
//   lumo::Net::SetCurrent(lumo::CreateCurlDownloadService());   // at boot
//
// A host that runs simulated frames (headless, a script) wants each picture to land in the
// same frame every run: with DecodeAt::Caller, pictures handed over as bytes (and the
// published ones) are decoded at once, on the caller's thread; downloads still run on the
// worker, and as they take real time, runs that download are not repeatable.
#include <memory>

#include "engine/net/net.h"

namespace lumo {

enum class DecodeAt { Worker, Caller };

std::shared_ptr<DownloadService> CreateCurlDownloadService(FetchLimits fetch = {}, PictureLimits pictures = {},
                                                           DecodeAt decodeAt = DecodeAt::Worker);

}  // namespace lumo
