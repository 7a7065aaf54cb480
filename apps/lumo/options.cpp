/*
 * Turns the command line into an Options value in one pass from left to right. Defaults that
 * depend on the machine or the build go in first, each argument then overwrites its field, and
 * values are checked as they are read. The first bad argument ends the pass with a message in err,
 * leaving the options half filled, so a caller must not use them after false. Conflicts between
 * options are judged once the pass is over.
 */
#include "apps/lumo/options.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/platform.h"
#include "engine/time/wall_clock.h"

#ifndef LUMO_RESOURCE_DIR
// Used when the build defines no folder of its own: the working directory.
#define LUMO_RESOURCE_DIR "."
#endif

namespace lumo_app {

// The caller prints this as it stands, after an error line or alone for --help, so the text
// carries its own final newline. The defaults and ranges in it are literals, not taken from
// Options or ParseOptions: a change there has to be repeated here.
std::string UsageText() {
    return "usage: lumo [options]\n"
           "  --headless              run without window or sound\n"
           "  --seconds S             headless: stop after S seconds of game frames; a\n"
           "                          script fails once its frames pass S seconds\n"
           "  --script FILE           headless play-testing script (- reads standard input)\n"
           "  --render                with --script: draw frames in a hidden window so\n"
           "                          the script's screenshot command works\n"
           "  --first-start           with --script: the fresh store has no privacy consent yet\n"
           "  --log-saves             with --script: print the values of every store write\n"
           "                          before it (store: writing N {...}) and store: written N\n"
           "                          once the file is replaced\n"
           "  --scene NAME            start in scene NAME instead of the boot scene\n"
           "  --screenshot FILE       write a PNG of the first frames and exit\n"
           "  --data-dir DIR          folder of the preference store (default: XDG data home)\n"
           "  --resources DIR         folder holding content/ and assets/\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --clock \"Y-M-D h:m:s\"   start the wall clock at this local time\n"
           "  --size WxH              screen size in pixels (default 1920x1080; a window\n"
           "                          comes back at its last size unless this is given)\n"
           "  --fullscreen            open the window fullscreen (F11 switches)\n"
           "  --channel NAME          channel simulator configuration (default test), or\n"
           "                          jni:CLASS for the Java channel layer behind that player\n"
           "                          class (libjvm from JAVA_HOME, classes from CLASSPATH)\n"
           "  --video ok|fail|never   how simulated rewarded videos end (default ok)\n"
           "  --lang en|zh            language instead of the system language\n"
           "  --stats                 window: print the frame time and draw counts every second\n"
           "  --record FILE           write everything that enters the game, frame by frame\n"
           "  --replay FILE           play a recorded run back (headless, or in a window\n"
           "                          without --headless); exits 1 where its state differs\n"
           "  --hash-every N          print a hash of the game state every N frames\n"
           "  --autoplay              the bot plays: headless it starts --level (default 1)\n"
           "                          from a fresh store and exits 0 when it wins; in a\n"
           "                          window F2 switches it on and off\n"
           "  --level N               the level (0 to 9) that --autoplay plays\n"
           "  --account               print an account of the level as it is played (its\n"
           "                          stops, the wash, the time left, coins, the result);\n"
           "                          the game's log is then kept out unless --verbose\n"
           "  --verbose               with --account: the game's log on standard error too\n"
           "  --log FILE              write the game's log to FILE instead of standard error\n"
           "  --help                  this text\n";
}

// When an option is repeated the last one wins, since each simply overwrites its field. Flags can
// only be switched on.
bool ParseOptions(int argc, char** argv, Options& o, std::string& err) {
    // Set before the loop, so that --data-dir can replace it; dataDirGiven tells the two cases
    // apart later.
    o.dataDir = lumo::DefaultDataDir("lumo-city");
    // The resource folder comes from --resources if given, else from a non-empty LUMO_RESOURCES,
    // else from the build. An empty variable counts as unset.
    if (const char* r = std::getenv("LUMO_RESOURCES"); r && *r) o.resourceDir = r;
    else o.resourceDir = LUMO_RESOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and steps i past it, so the loop does not
        // read it as an option. It is taken whatever it looks like, which is how "--script -" can
        // name standard input. At the end of the line it sets err, and the caller only has to
        // return false.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) { err = a + " needs a value"; return false; }
            out = argv[++i];
            return true;
        };
        std::string v;
        // Only sets a flag: the rest of the line is still parsed, so a bad option after --help is
        // reported as an error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--log-saves") o.logSaves = true;
        else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v.c_str(), &end);
            // *end must be the terminator, so "5s" is refused rather than read as 5. Negative
            // values are refused because a negative seconds field means that no limit was given.
            if (!end || *end || o.seconds < 0) { err = "bad --seconds: " + v; return false; }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            // The empty text needs its own test: strtoull reads it as 0 and leaves end on the
            // terminator, which looks like success.
            if (!end || *end || v.empty()) { err = "bad --seed: " + v; return false; }
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            // Both numbers must be read and lie within 16 to 16384: "1280x720" passes, while
            // "1280" gives one number and "8x600" is too narrow.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
                err = "bad --size: " + v; return false;
            }
            o.width = w; o.height = h;
            // Records that the size was asked for, which the width and height alone cannot tell
            // when they equal the defaults.
            o.sizeGiven = true;
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
            // Parsed here only to check it; the text is kept and Boot parses it again, counting on
            // this test.
            if (!lumo::DateTime::Parse(o.clock)) { err = "bad --clock (want \"YYYY-MM-DD HH:MM:SS\"): " + o.clock; return false; }
        } else if (a == "--video") {
            if (!value(o.video)) return false;
            if (o.video != "ok" && o.video != "fail" && o.video != "never") { err = "bad --video: " + o.video; return false; }
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (o.lang != "en" && o.lang != "zh") { err = "bad --lang: " + o.lang; return false; }
        } else if (a == "--data-dir") { if (!value(o.dataDir)) return false; o.dataDirGiven = true; }
        else if (a == "--resources") { if (!value(o.resourceDir)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--channel") { if (!value(o.channel)) return false; }
        else if (a == "--script") { if (!value(o.script)) return false; o.headless = true; }
        else if (a == "--render") o.render = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--record") { if (!value(o.record)) return false; }
        else if (a == "--replay") { if (!value(o.replay)) return false; }
        else if (a == "--hash-every" || a == "--level") {
            // The two options share their parsing and differ in range: --level takes 0 to 9,
            // --hash-every 1 to 1000000. A hash interval of 0 is refused because that is the
            // field's value for off.
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            bool level = a == "--level";
            // strtol returns the nearest limit of long on overflow, so a number too long to hold
            // fails the range test as well. What passes fits an int.
            if (v.empty() || !end || *end || n < (level ? 0 : 1) || n > (level ? 9 : 1000000)) {
                err = "bad " + a + ": " + v;
                return false;
            }
            (level ? o.level : o.hashEvery) = int(n);
        }
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--account") o.account = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--first-start") o.firstStart = true;
        else { err = "unknown option " + a; return false; }
    }
    // Checked after the loop so the order of the options does not matter. The comma expression
    // sets the message and returns false.
    if (!o.replay.empty() && (o.autoplay || !o.script.empty() || !o.record.empty()))
        return (err = "--replay plays a recording alone (no --autoplay, --script or --record)"), false;
    return true;
}

}  // namespace lumo_app
