/*
 * Checks the decoding of form-encoded bytes, first one component at a time through named
 * parameterized cases, then a whole validation body split into fields and queried by name.
 */
#include "FormDecoder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One case: name becomes the test's suffix, raw is the encoded input and expected is the text
// decodeComponent must return.
struct DecodeCase {
    const char *name;
    QByteArray raw;
    QString expected;
};

class FormDecoderCaseTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(FormDecoderCaseTest, Decodes)
{
    EXPECT_EQ(FormDecoder::decodeComponent(GetParam().raw), GetParam().expected);
}

// A plus becomes a space, percent escapes in either hex case become characters, raw bytes above
// ASCII come through as single characters, and a percent sign not followed by two hex digits is
// kept as written.
INSTANTIATE_TEST_SUITE_P(Components, FormDecoderCaseTest,
                         ::testing::Values(DecodeCase{"PlusIsSpace", "Caf\xe9+Paris", u"Café Paris"_s},
                                           DecodeCase{"PercentByte", "l%27\xe9t\xe9", u"l'été"_s},
                                           DecodeCase{"LowerCaseHex", "%e7a", u"ça"_s},
                                           DecodeCase{"RawAccentedBytes", "\xe8\xe7\xe0\xf9", u"èçàù"_s},
                                           DecodeCase{"LonePercentStays", "100%", u"100%"_s},
                                           DecodeCase{"BadHexStays", "%zz", u"%zz"_s},
                                           DecodeCase{"TruncatedEscape", "a%4", u"a%4"_s},
                                           DecodeCase{"Empty", "", QString()}),
                         [](const ::testing::TestParamInfo<DecodeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(FormDecoderTest, ParsesTheValidationBody)
{
    const auto fields =
        FormDecoder::parse("nickname=Jean&g=M&a=30&c=Caf\xe9+Paris&age=&country=&topic=&r2=France"
                           "&invisible=0&status=l%27\xe9t\xe9&pager=0&res=800&room0=France&jvmcheck=");
    EXPECT_EQ(FormDecoder::value(fields, u"nickname"_s), u"Jean"_s);
    EXPECT_EQ(FormDecoder::value(fields, u"c"_s), u"Café Paris"_s);
    EXPECT_EQ(FormDecoder::value(fields, u"status"_s), u"l'été"_s);
    // A field counts as present even when its value is empty.
    EXPECT_TRUE(FormDecoder::has(fields, u"jvmcheck"_s));
    EXPECT_FALSE(FormDecoder::has(fields, u"password"_s));
    // Empty pieces between ampersands add no field, so this string yields a single one.
    EXPECT_TRUE(FormDecoder::parse("&&=&").size() == 1);
}

} // namespace
