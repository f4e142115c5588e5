/*
 * Checks two ways of percent-decoding against tables of cases: the strict one answers nullopt for
 * text with a malformed escape, the lenient one keeps that escape as written.
 */
#include "http/percent_decode.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

TEST(PercentDecode, DecodesEscapesOfEitherCase) {
  // The explicit length of one is needed for a string that holds a NUL byte. A plus sign stays a
  // plus.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/plain/path", "/plain/path"}, {"/a%20b", "/a b"}, {"%2e%2E%2F", "../"}, {"a+b", "a+b"},
      {"%00", std::string(1, '\0')},  {"", ""},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(percent_decode(text), decoded) << text;
}

TEST(PercentDecode, RejectsMalformedEscapes) {
  for (const char* text : {"%", "%2", "abc%", "%zz", "%2g", "%%41"}) {
    EXPECT_EQ(percent_decode(text), std::nullopt) << text;
  }
}

TEST(PercentDecodeLenient, KeepsMalformedEscapesAsWritten) {
  // In %%41 the first percent has no two hex digits after it and stays; %41 then decodes to A.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/a%20b", "/a b"}, {"%", "%"},     {"%2", "%2"},         {"abc%", "abc%"},
      {"%zz", "%zz"},     {"%%41", "%A"}, {"%2e%2E%2F", "../"}, {"100%", "100%"},
  };
  for (const auto& [text, decoded] : cases)
    EXPECT_EQ(percent_decode_lenient(text), decoded) << text;
}

}  // namespace
}  // namespace tapro
