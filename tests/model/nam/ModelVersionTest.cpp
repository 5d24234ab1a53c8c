/*
 * Runs model version strings through the version check at two levels. A table drives
 * checkModelVersion, which answers by returning, by writing to stderr or by throwing, and direct
 * calls of parseModelVersion compare the three numbers it reads. The expected texts are compared
 * in full, so a change of wording in the check has to be made in the table too.
 */
#include "model/nam/ModelVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using nam::checkModelVersion;

namespace
{
// A warned version throws nothing: the call returns as for an accepted one, and only the text on
// stderr tells the two apart.
enum class Outcome { accepted, warned, runtimeError, invalidArgument, outOfRange };

struct Case
{
    const char* version;
    Outcome outcome;
    const char* text;   // the whole error text, or a part of the warning
};

const Case cases[] = {
    { "0.5.0", Outcome::accepted, "" },
    { "0.5.4", Outcome::accepted, "" },
    { "0.7.0", Outcome::accepted, "" },
    { "0.5.4.1", Outcome::accepted, "" },   // the third part "4.1" reads as 4
    { "0.5.4x", Outcome::accepted, "" },
    { "0.7.3", Outcome::warned,
      "Model config is a partially-supported version 0.7.3. The latest fully-supported version is 0.7.0. "
      "Continuing with partial support.\n" },
    { "0.8.0", Outcome::runtimeError,
      "Model config is an unsupported version 0.8.0. The latest fully-supported version is 0.7.0" },
    { "1.0.0", Outcome::runtimeError,
      "Model config is an unsupported version 1.0.0. The latest fully-supported version is 0.7.0" },
    { "0.4.9", Outcome::runtimeError,
      "Model config is an unsupported version 0.4.9. The earliest supported version is 0.5.0. Try either converting "
      "the model to a more recent version, or update your version of this program." },
    { "1.0", Outcome::invalidArgument, "Invalid version string: 1.0" },
    { "", Outcome::invalidArgument, "Invalid version string: " },
    { "a.b.c", Outcome::invalidArgument, "Invalid version string: a.b.c" },
    { "0.-1.0", Outcome::invalidArgument, "Negative version component: 0.-1.0" },
    { "0.5.99999999999", Outcome::outOfRange, "Version string out of range: 0.5.99999999999" },
};
} // namespace

TEST (ModelVersion, PolicyAcceptsWarnsOrRefusesWithItsTexts)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version);
        // Only one capture may be open at a time. The handlers below swallow the expected
        // exceptions, so each round reaches the matching GetCapturedStderr before the next one
        // starts.
        testing::internal::CaptureStderr();
        std::string error;
        auto outcome = Outcome::accepted;
        try
        {
            checkModelVersion (c.version);
        }
        catch (const std::invalid_argument& e) { outcome = Outcome::invalidArgument; error = e.what(); }
        catch (const std::out_of_range& e) { outcome = Outcome::outOfRange; error = e.what(); }
        catch (const std::runtime_error& e) { outcome = Outcome::runtimeError; error = e.what(); }
        const auto warning = testing::internal::GetCapturedStderr();

        if (c.outcome == Outcome::warned)
        {
            EXPECT_EQ (outcome, Outcome::accepted);
            EXPECT_EQ (warning, c.text);
            continue;
        }
        // Accepted cases have an empty text, so this also demands that nothing was thrown. A
        // refusal speaks through its exception alone and leaves stderr silent.
        EXPECT_EQ (outcome, c.outcome);
        EXPECT_EQ (error, c.text);
        EXPECT_EQ (warning, "");
    }
}

TEST (ModelVersion, ParsesLeadingNumbersAndOrdersLexicographically)
{
    EXPECT_EQ (nam::parseModelVersion ("0.5.4.1"), (nam::ModelVersion { 0, 5, 4 }));
    // Each part may start with a space or a plus sign and may end in other text: " 1", "+2" and
    // "3\nrest" read as 1, 2 and 3.
    EXPECT_EQ (nam::parseModelVersion (" 1.+2.3\nrest"), (nam::ModelVersion { 1, 2, 3 }));
    // The middle number decides here, although 9 is greater than 0 in the last place.
    EXPECT_LT (nam::parseModelVersion ("0.6.9"), nam::parseModelVersion ("0.7.0"));
    EXPECT_LT (nam::parseModelVersion ("0.7.9"), nam::parseModelVersion ("1.0.0"));
    EXPECT_EQ (nam::parseModelVersion ("10.20.30").toString(), "10.20.30");
}
