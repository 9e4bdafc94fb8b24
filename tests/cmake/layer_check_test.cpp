// The build's layer check, run on small trees of its own: each tree holds one include, allowed or
// crossing a layer, and the check must name exactly the crossing ones and fail only for them.
#include "tests/support/case_name.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh tree, removed with the fixture; the check runs on it as the build runs it on ours.
class LayerTree : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the trees of test processes running side by side apart, and the
        // counter those of one process, so that no test removes another's files.
        root_ = fs::temp_directory_path() /
                ("vantrel-layers-" + std::to_string(::getpid()) + "-" +
                 std::to_string(++trees_));
        // A process that died before its TearDown may have had the same id. Its files would
        // otherwise join this tree and could add crossings or a stamp.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Takes a path relative to the tree's root and creates its directories first, since a file
    // stream creates none. The stream is a temporary and closes at the end of its statement, so
    // the text is in the file before Check starts the child.
    void Write(const fs::path& path, const std::string& text) const {
        const fs::path full = root_ / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }

    struct Verdict {
        int status;
        std::string output;
        bool stamped;
    };
    // Runs CMake in script mode on the tree. The definitions stand before `-P` because CMake reads
    // its arguments in order and the script must find ROOT and STAMP set. Each tree starts without
    // a stamp, so a stamp found afterwards comes from this run.
    Verdict Check() const {
        const fs::path stamp = root_ / "layers.stamp";
        testsupport::ChildProcess check({VANTREL_CMAKE_COMMAND, "-DROOT=" + root_.string(),
                                         "-DSTAMP=" + stamp.string(), "-P", VANTREL_LAYER_CHECK},
                                        true);
        // Waits up to a minute. The stamp is looked for only after that, since a look while the
        // child still runs could miss it.
        const int status = check.Finish(std::chrono::minutes(1));
        return {status, check.Output(), fs::exists(stamp)};
    }

    fs::path root_;

private:
    // Static, because GoogleTest builds a new fixture object for each test: a plain member would
    // start from 0 every time and give each tree of the process the same name.
    static inline int trees_ = 0;
};

struct IncludeCase {
    const char* name;
    const char* file;      // the source, from the tree's root
    const char* include;   // as written between quotes; one starting with '<' as written
    const char* crossing;  // "" when allowed, else what the check says of it
    // GoogleTest finds this by argument lookup and shows the row by its name in messages, where it
    // would otherwise dump the bytes of the struct.
    friend void PrintTo(const IncludeCase& row, std::ostream* out) { *out << row.name; }
};

class LayerCheckTest : public LayerTree, public testing::WithParamInterface<IncludeCase> {};

// Builds a tree of one header and one source that includes it, runs the check, and compares all
// three parts of the verdict. An allowed include needs status 0, no complaint and a stamp; a
// crossing needs a failure, its exact message and no stamp.
TEST_P(LayerCheckTest, NamesTheIncludeOnlyWhenItCrossesALayer) {
    const IncludeCase& row = GetParam();
    const std::string include = row.include;
    const bool angled = include.front() == '<';
    // Drops the two brackets: "<net/if.h>" has 10 characters, so 8 are taken from position 1,
    // giving net/if.h.
    const std::string header = angled ? include.substr(1, include.size() - 2) : include;
    // The header exists where the include finds it: beside the file for a bare name or a path
    // up from the file, else from the root.
    const bool besideFile =
        !angled && (header.starts_with("../") || header.find('/') == std::string::npos);
    // Normalizing removes the step up: cli/scan.cpp with ../ui/vantrel_dlg.h gives
    // cli/../ui/vantrel_dlg.h, then ui/vantrel_dlg.h. The bare arp.h of hostnet/arp.cpp becomes
    // hostnet/arp.h.
    const fs::path headerPath = besideFile
                                    ? (fs::path(row.file).parent_path() / header).lexically_normal()
                                    : fs::path(header);
    Write(headerPath, "#pragma once\n");
    Write(row.file, "// One include, on line 3.\n\n#include " +
                        (angled ? include : '"' + include + '"') + "\n");

    const Verdict verdict = Check();

    if (*row.crossing == '\0') {
        EXPECT_EQ(verdict.status, 0) << verdict.output;
        // Looked for apart from the status, so that a check which complains and still exits with 0
        // does not pass.
        EXPECT_EQ(verdict.output.find("may not include"), std::string::npos) << verdict.output;
        EXPECT_TRUE(verdict.stamped);
    } else {
        EXPECT_NE(verdict.status, 0) << verdict.output;
        // The header is expected as written, without quotes or brackets but not resolved:
        // NotByARelativePath expects "cli/scan.cpp:3: cli may not include ui
        // (../ui/vantrel_dlg.h)". The closing newline makes sure nothing follows it on the line.
        EXPECT_NE(verdict.output.find(std::string(row.file) + ":3: " + row.crossing + " (" +
                                      header + ")\n"),
                  std::string::npos)
            << verdict.output;
        EXPECT_FALSE(verdict.stamped);
    }
}

// Rows with an empty last field are allowed, among them those that reach a layer through another,
// as app reaches gvcp through ui. Under platform/ the layer is the directory below, so
// platform/console is called console in the messages.
INSTANTIATE_TEST_SUITE_P(
    Arrows, LayerCheckTest,
    testing::Values(
        IncludeCase{"AppUsesUi", "app/main.cpp", "ui/vantrel_dlg.h", ""},
        IncludeCase{"AppUsesDialog", "app/main.cpp", "platform/dialog/dialog.h", ""},
        IncludeCase{"UiUsesOperations", "ui/dlg.cpp", "operations/doctor.h", ""},
        IncludeCase{"UiUsesGvcp", "ui/dlg.cpp", "gvcp/discovery.h", ""},
        IncludeCase{"UiUsesHostnet", "ui/dlg.h", "hostnet/subnet.h", ""},
        IncludeCase{"UiUsesDialog", "ui/dlg.h", "platform/dialog/dialog.h", ""},
        IncludeCase{"CliUsesOperations", "cli/scan.cpp", "operations/doctor.h", ""},
        IncludeCase{"CliUsesGvcp", "cli/scan.cpp", "gvcp/discovery.h", ""},
        IncludeCase{"CliUsesHostnet", "cli/scan.cpp", "hostnet/subnet.h", ""},
        IncludeCase{"CliUsesConsole", "cli/main.cpp", "platform/console/interrupts.h", ""},
        IncludeCase{"OperationsUseGvcp", "operations/scan.cpp", "gvcp/discovery.h", ""},
        IncludeCase{"OperationsUseHostnet", "operations/scan.h", "hostnet/subnet.h", ""},
        IncludeCase{"OperationsUseNet", "operations/scan.cpp", "platform/net/ipv4.h", ""},
        IncludeCase{"GvcpUsesNet", "gvcp/channel.cpp", "platform/net/udp_socket.h", ""},
        IncludeCase{"HostnetUsesNet", "hostnet/arp.cpp", "platform/net/ipv4.h", ""},
        IncludeCase{"AppSeesGvcpThroughUi", "app/main.cpp", "gvcp/discovery.h", ""},
        IncludeCase{"UiSeesNetThroughGvcp", "ui/dlg.cpp", "platform/net/ipv4.h", ""},
        IncludeCase{"CliSeesNetThroughOperations", "cli/scan.cpp", "platform/net/ipv4.h", ""},
        IncludeCase{"ALayerUsesItself", "gvcp/discovery.cpp", "gvcp/wire.h", ""},
        IncludeCase{"AHeaderBesideTheFile", "hostnet/arp.cpp", "arp.h", ""},
        IncludeCase{"ASystemHeaderNamedLikeALayer", "platform/net/udp_socket.cpp", "<net/if.h>",
                    ""},
        IncludeCase{"CliMayNotUseUi", "cli/scan.cpp", "ui/vantrel_dlg.h", "cli may not include ui"},
        IncludeCase{"CliMayNotUseDialog", "cli/scan.cpp", "platform/dialog/dialog.h",
                    "cli may not include dialog"},
        IncludeCase{"UiMayNotUseCli", "ui/dlg.cpp", "cli/results.h", "ui may not include cli"},
        IncludeCase{"UiMayNotUseConsole", "ui/dlg.cpp", "platform/console/interrupts.h",
                    "ui may not include console"},
        IncludeCase{"AppMayNotUseCli", "app/main.cpp", "cli/results.h", "app may not include cli"},
        IncludeCase{"OperationsMayNotUseUi", "operations/scan.cpp", "ui/discovery_report.h",
                    "operations may not include ui"},
        IncludeCase{"OperationsMayNotUseCli", "operations/scan.h", "cli/results.h",
                    "operations may not include cli"},
        IncludeCase{"GvcpMayNotUseHostnet", "gvcp/discovery.cpp", "hostnet/subnet.h",
                    "gvcp may not include hostnet"},
        IncludeCase{"HostnetMayNotUseGvcp", "hostnet/arp.h", "gvcp/wire.h",
                    "hostnet may not include gvcp"},
        IncludeCase{"GvcpMayNotUseOperations", "gvcp/discovery.cpp", "operations/doctor.h",
                    "gvcp may not include operations"},
        IncludeCase{"NetMayNotUseGvcp", "platform/net/udp_socket.cpp", "gvcp/wire.h",
                    "net may not include gvcp"},
        IncludeCase{"DialogMayNotUseNet", "platform/dialog/dialog.cpp", "platform/net/ipv4.h",
                    "dialog may not include net"},
        IncludeCase{"NothingIncludesTests", "gvcp/discovery.cpp", "tests/doubles/device_double.h",
                    "gvcp may not include tests"},
        IncludeCase{"NotByARelativePath", "cli/scan.cpp", "../ui/vantrel_dlg.h",
                    "cli may not include ui"},
        IncludeCase{"NotInAngleBrackets", "cli/scan.cpp", "<ui/vantrel_dlg.h>",
                    "cli may not include ui"}),
    testsupport::CaseName());

// A crossing deep in a file, after lines that a CMake list would otherwise split or join, is
// named at its own line; and every crossing of the tree is named, not only the first.
TEST_F(LayerTree, NamesEveryCrossingAtItsLine) {
    Write("gvcp/discovery.cpp",
          "#include \"gvcp/wire.h\"\n"
          "#define JOINED(a, b) \\\n"
          "    a[0]; b[1]\n"
          "\n"
          "const char* text = \"[;\";\n"
          "  #  include \"hostnet/subnet.h\"\n");
    // A second file with its own crossing, which a check that stops at the first one would leave
    // out.
    Write("platform/net/udp_socket.cpp", "#include \"ui/vantrel_dlg.h\"\n");

    const Verdict verdict = Check();

    EXPECT_NE(verdict.status, 0);
    EXPECT_NE(verdict.output.find("gvcp/discovery.cpp:6: gvcp may not include hostnet "
                                  "(hostnet/subnet.h)\n"),
              std::string::npos)
        << verdict.output;
    EXPECT_NE(verdict.output.find("platform/net/udp_socket.cpp:1: net may not include ui "
                                  "(ui/vantrel_dlg.h)\n"),
              std::string::npos)
        << verdict.output;
    EXPECT_EQ(verdict.output.find("gvcp/discovery.cpp:1:"), std::string::npos) << verdict.output;
}

}  // namespace
