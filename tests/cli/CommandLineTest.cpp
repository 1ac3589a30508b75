#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace cli {
namespace {

struct GrammarCase {
  const char* name;
  std::string text;
  BatchArguments expected;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GrammarCase& c, std::ostream* os) {
  *os << c.name;
}

BatchArguments Args(std::string s, std::string a, std::string d, std::string i, std::string p,
                    std::string f, std::string t) {
  return {std::move(s), std::move(a), std::move(d), std::move(i),
          std::move(p), std::move(f), std::move(t)};
}

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, Fields) {
  const GrammarCase& c = GetParam();
  BatchArguments got = ParseCommandLine(c.text);
  EXPECT_EQ(got.server, c.expected.server);
  EXPECT_EQ(got.application, c.expected.application);
  EXPECT_EQ(got.database, c.expected.database);
  EXPECT_EQ(got.user, c.expected.user);
  EXPECT_EQ(got.password, c.expected.password);
  EXPECT_EQ(got.file, c.expected.file);
  EXPECT_EQ(got.operation, c.expected.operation);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Grammar,
    ::testing::Values(
        GrammarCase{"AllSeven",
                    "-s essdemo -a Finance -d Plan -i demo -p pw -f /tmp/x.txt -t export",
                    Args("essdemo", "Finance", "Plan", "demo", "pw", "/tmp/x.txt", "export")},
        GrammarCase{"EmptyText", "", Args("", "", "", "", "", "", "")},
        GrammarCase{"SwitchFollowedBySwitch", "-s -d Plan", Args("", "", "Plan", "", "", "", "")},
        GrammarCase{"JoinedFirstSwitch", "-sessdemo -d Plan",
                    Args("essdemo", "", "Plan", "", "", "", "")},
        GrammarCase{"WordStartingWithSwitch", "-server X", Args("erver X", "", "", "", "", "", "")},
        GrammarCase{"JoinedLaterPieceIsNoKey", "-s a -dPlan", Args("a", "", "", "", "", "", "")},
        GrammarCase{"UpperCaseIsNoSwitch", "-S essdemo", Args("", "", "", "", "", "", "")},
        GrammarCase{"InnerBlanksKept", "-f /tmp/my dir/a b.txt -t import",
                    Args("", "", "", "", "", "/tmp/my dir/a b.txt", "import")},
        GrammarCase{"QuotesKept", "-f \"C:\\My Files\\x.txt\"",
                    Args("", "", "", "", "", "\"C:\\My Files\\x.txt\"", "")},
        GrammarCase{"PasswordCutAtBlankHyphen", "-p ab -cd -s x",
                    Args("x", "", "", "", "ab", "", "")},
        GrammarCase{"CutRestFormingSwitch", "-p ab -d x", Args("", "", "x", "", "ab", "", "")},
        GrammarCase{"LaterValueWins", "-s one -s two", Args("two", "", "", "", "", "", "")},
        GrammarCase{"LeadingBlank", " -s x -d y", Args("x", "", "y", "", "", "", "")},
        GrammarCase{"FirstPieceWithoutHyphen", "s x -d y", Args("x", "", "y", "", "", "", "")},
        GrammarCase{"BlanksAroundValueTrimmed", "-s   srv   -d  y ",
                    Args("srv", "", "y", "", "", "", "")},
        GrammarCase{"TabsAreNotTrimmed", "-s \tsrv\t", Args("\tsrv\t", "", "", "", "", "", "")},
        GrammarCase{"CaseOfValueKept", "-t EXPORT -a FiNance",
                    Args("", "FiNance", "", "", "", "", "EXPORT")},
        GrammarCase{"BareSwitchLetterLast", "-s x -t", Args("x", "", "", "", "", "", "")},
        GrammarCase{"BareSwitchLetterFirst", "-s", Args("", "", "", "", "", "", "")},
        GrammarCase{"BareLetterReplacesEarlierValue", "-t export -t",
                    Args("", "", "", "", "", "", "")},
        GrammarCase{"HyphenInsideWordKept", "-f a-b -i x-y",
                    Args("", "", "", "x-y", "", "a-b", "")},
        GrammarCase{"UnknownSwitchIgnored", "-x 1 -s y", Args("y", "", "", "", "", "", "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinArguments, SingleBlanksBetweenArguments) {
  const char* argv[] = {"QuorvelCL", "-s", "essdemo", "-f", "/tmp/my dir/x.txt", ""};
  EXPECT_EQ(JoinArguments(6, argv), "-s essdemo -f /tmp/my dir/x.txt ");
  EXPECT_EQ(JoinArguments(1, argv), "");
}

struct MaskCase {
  const char* name;
  std::string text;
  std::string logged;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << c.name;
}

class PasswordMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, Logged) {
  EXPECT_EQ(MaskPasswords(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, PasswordMask,
    ::testing::Values(
        MaskCase{"Separated", "-s srv -p secret -f x", "-s srv -p ******** -f x"},
        MaskCase{"Joined", "-psecret -s srv", "-p******** -s srv"},
        MaskCase{"Last", "-s srv -p  my secret  ", "-s srv -p  ********  "},
        MaskCase{"EveryValue", "-p a -s x -p b", "-p ******** -s x -p ********"},
        MaskCase{"CutOffRestToo", "-p ab -cd -ef -s x", "-p ******** -s x"},
        MaskCase{"BareSwitchUnchanged", "-s srv -p", "-s srv -p"},
        MaskCase{"NoPassword", "-s srv -d db", "-s srv -d db"}, MaskCase{"EmptyText", "", ""},
        // Pieces the grammar ignores but that were typed to carry a password.
        MaskCase{"JoinedAfterFirstPiece", "-s srv -psecret -f x", "-s srv -p******** -f x"},
        MaskCase{"UpperCaseLetter", "-s srv -P secret -f x", "-s srv -P ******** -f x"},
        MaskCase{"OtherValuesByteForByte", " -s  \"a b\"  -p x", " -s  \"a b\"  -p ********"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UrlMaskCase {
  const char* text;
  const char* logged;
};

class UrlMask : public ::testing::TestWithParam<UrlMaskCase> {};

TEST_P(UrlMask, CredentialsOfAUrlNeverReachTheLog) {
  EXPECT_EQ(MaskUrlCredentials(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlMask,
    ::testing::Values(
        UrlMaskCase{"-s https://admin:s3cr3t@host:9001/essbase -a A",
                    "-s https://********@host:9001/essbase -a A"},
        UrlMaskCase{"-s http://admin@host -a A", "-s http://********@host -a A"},
        // An '@' in the path is no credential; nor is one after the authority.
        UrlMaskCase{"-s https://host/essbase/a@b -f x@y", "-s https://host/essbase/a@b -f x@y"},
        UrlMaskCase{"-s https://u:p@w@host", "-s https://********@host"},
        UrlMaskCase{"-s http://a:b@h -s https://c:d@i/x",
                    "-s http://********@h -s https://********@i/x"},
        UrlMaskCase{"-s essdemo -i me@example.com", "-s essdemo -i me@example.com"}));

TEST(PasswordMaskParse, MaskedLineParsesToSameOtherFields) {
  const std::string text = "-s srv -p secret -cd -d db -a app";
  BatchArguments a = ParseCommandLine(text);
  BatchArguments b = ParseCommandLine(MaskPasswords(text));
  EXPECT_EQ(a.server, b.server);
  EXPECT_EQ(a.database, b.database);
  EXPECT_EQ(a.application, b.application);
  EXPECT_EQ(b.password, "********");
}

}  // namespace
}  // namespace cli
