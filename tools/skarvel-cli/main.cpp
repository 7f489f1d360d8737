// skarvel-cli: the wizard's device protocols from the command line, for integrators setting up
// many recorders and for support.
#include "tools/skarvel-cli/CliCommands.h"

#include <cstdio>
#include <cstring>

namespace {
// One subcommand: its name as typed, its handler and the help text printed for it.
struct Command {
    const char* name;
    // The handler gets only the words after the command name and returns the process exit status.
    int (*run)(int, char**);
    const char* usage;
};

// Usage prints the entries in this order, and main matches against them in this order, so the
// first entry with an equal name wins.
const Command kCommands[] = {
    {"discover", CliDiscover,
     "discover [--json]\n"
     "    Search the local networks for recorders (6 s) and list every answer: model, IP\n"
     "    address, MAC, HTTP port, local adapter address and whether it is unique.\n"
     "    Exit 0 when the search completed."},
    {"verify", CliVerify,
     "verify IP MAC USER PASSWORD\n"
     "    Ask a recorder or camera whether USER/PASSWORD opens it (UDP account command).\n"
     "    Exit 0 accepted, 1 rejected, 2 no answer or failure."},
    {"set-password", CliSetPassword,
     "set-password IP MAC USER CURRENT NEW\n"
     "    Give USER the password NEW (CURRENT may be \"\" for a blank device).\n"
     "    Exit 0 done, 1 refused, 2 no answer or failure."},
    {"get", CliGet,
     "get [--secure] [--port N] [--user U] [--password P|-] [--timeout MS] HOST TARGET\n"
     "    One GET of TARGET (sent as given, e.g. \"/config/datetime\") through the wizard's\n"
     "    HTTP client: HTTPS with --secure (port 443 unless --port), Basic or Digest as the\n"
     "    device asks. Prints the status line and the body, all within 30 s. Exit 0 on 2xx,\n"
     "    1 otherwise."},
    {"timezone", CliTimeZone,
     "timezone IP MAC USER PASSWORD [--port N] [--language N] [--set NUMBER]\n"
     "    List the recorder's time zones (in the wizard language number N, default 4) with\n"
     "    their numbers, the current one marked with *; --set writes zone NUMBER.\n"
     "    Exit 0 done, 1 refused, 2 no answer."},
    {"disks", CliDisks,
     "disks IP MAC USER PASSWORD [--port N]\n"
     "    Show both drive bays: mounted, ready, file-system code; and the data-match flag.\n"
     "    Exit 0 when every reply was read, 2 otherwise (what was not read is said)."},
    {"format", CliFormat,
     "format IP MAC USER PASSWORD [--port N] [--raid standard|jbod|0|1] [--yes]\n"
     "    Format the mounted drives, each on its own or as a RAID set (both drives), after\n"
     "    asking unless --yes. Shows the progress per bay. Exit 0 only when every drive\n"
     "    reached 100 %."},
    {"cameras", CliCameras,
     "cameras IP MAC USER PASSWORD [--port N]\n"
     "    The cameras the recorder sees (asked over HTTPS): added flag, protocol (udp or\n"
     "    http), address, MAC, model and reported account. Exit 0 when listed."},
    {"camera-check", CliCameraCheck,
     "camera-check ADDRESS PASSWORD [--udp]\n"
     "    Does admin/PASSWORD open the camera? Over HTTP (/userlist.cgi), or with --udp over\n"
     "    the account command (a search finds its MAC). Exit 0 accepted, 1 not."},
    {"camera-password", CliCameraPassword,
     "camera-password ADDRESS OLD NEW [--udp]\n"
     "    Give the camera's admin account the password NEW, over HTTP (/system.cgi) or with\n"
     "    --udp over the account command. Exit 0 set, 1 not."},
    {"snapshot", CliSnapshot,
     "snapshot ADDRESS USER PASSWORD --out FILE.jpg\n"
     "    One picture from the camera (/image/jpeg.cgi), the whole response body. Exit 0\n"
     "    written, 1 no whole picture."},
    {"portal", CliPortal,
     "portal IP MAC USER PASSWORD [--port N]\n"
     "    The recorder's seven cloud values (status, access, portal_url, portal_number,\n"
     "    portal_dfp, model, localhyperlink). Exit 0 read, 2 no answer."},
    {"cloud", CliCloud,
     "cloud IP MAC USER PASSWORD [--port N] (--signin EMAIL | --signup EMAIL --first NAME\n"
     "      --last NAME) --account-password P\n"
     "    Register the recorder as the wizard's cloud page does, printing each step. P may be\n"
     "    - (read from standard input). Exit 0 only when the recorder is registered to the\n"
     "    account, 1 when the cloud refused, 2 on a network or certificate failure."},
    {"setup", CliSetup,
     "setup PLAN [--dry-run] [--parallel N] [--report FILE] [--json-lines]\n"
     "    Set up every recorder the plan file names (docs/provisioning.md): password, time\n"
     "    zone, drives, cameras, cloud, N recorders at a time (default 4). What is already as\n"
     "    planned is skipped; --dry-run only tells what it would do. --report writes the\n"
     "    outcome of each step as JSON; --json-lines prints one JSON object per finished step\n"
     "    on standard output (other lines go to standard error). Exit 0 only when every step\n"
     "    is done or skipped."},
};

// Prints the usage block of every entry in kCommands, then the notes shared by several commands.
void Usage(FILE* out) {
    std::fprintf(out, "usage: skarvel-cli COMMAND [ARGS]\n\n");
    // Only a usage's first line gets the two-space indent; its later lines carry their own four
    // spaces, and the blank line after each block comes from the second newline.
    for (const Command& c : kCommands)
        std::fprintf(out, "  %s\n\n", c.usage);
    std::fprintf(out,
                 "verify and set-password first run a search, as the wizard does, to learn which\n"
                 "local address reaches the device; timezone, disks and format do so to learn its\n"
                 "HTTP port unless --port names it. MAC is lower-case, colon separated.\n"
                 "A password given as \"-\" is read from a line of standard input (one line\n"
                 "for each, in the order of the arguments), so it stays out of the process list.\n"
                 "Text that devices send is shown with control characters escaped (\\xNN).\n");
}
} // namespace

int main(int argc, char** argv) {
    // A missing command and an explicit help request both print the usage; argc < 2 covers a bare
    // "skarvel-cli".
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        // A bare call is an error, so the text goes to standard error with exit 2; asking for help
        // prints to standard output and exits 0.
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // Exact, case-sensitive comparison by strcmp, so "Verify" or "verify " is not recognised.
    for (const Command& c : kCommands)
        if (!std::strcmp(argv[1], c.name))
            return c.run(argc - 2, argv + 2);
    // An unrecognised command falls through to here; the quoted name helps spot a typo before the
    // full usage follows.
    std::fprintf(stderr, "skarvel-cli: unknown command '%s'\n\n", argv[1]);
    Usage(stderr);
    // Exit 2 matches the bare-call case and the "no answer or failure" code many commands use.
    return 2;
}
