/*
 * Drives CLineRec over files and in-memory buffers, reading and writing tab-separated records.
 * Most tests write bytes to a scratch file, read them back through a reader on the fixture's
 * CFile, and flatten the records into strings that are easy to compare. Others look at the state a
 * reader keeps between calls: its field count, its remaining buffer, its mode and the position of
 * its last error. A key is read first, then the fields of that record, and the next key passes
 * over what was left unread.
 */
#include <tuple>

#include "kvutil/text/LineRec.h"
#include "tests/support/TestSupport.h"

namespace Korva::Util {
namespace {

using Texts = std::vector<CString>;

class LineRec : public testing::Test {
protected:
    // The reader works on the address of m_file, so it must not outlive the fixture. A further
    // call rewrites the data file and reopens the same CFile, after which an earlier reader is of
    // no use.
    CLineRec ReaderOf(std::string_view bytes) {
        Testing::WriteFile(Testing::ScratchFolder() / "data", bytes);
        EXPECT_TRUE(m_file.Open(Testing::ScratchPath(L"data"), CFile::modeRead));
        return CLineRec(&m_file);
    }

    CFile m_file;
};

/// Each record as its key and its first two fields, joined by '|'.
Texts RecordsOf(CLineRec reader) {
    Texts records;
    for (CString record, field; reader.ReadKey(record, false); records.push_back(record)) {
        // ReadString must raise the field count even when the record has no more text, or this
        // loop would not end. That is why a record with a key alone comes out as "c||".
        while (reader.Field() < 2) {
            EXPECT_TRUE(reader.ReadString(field));
            record += L'|' + field;
        }
    }
    return records;
}

TEST_F(LineRec, FilesAndBuffersGiveTheSameRecords) {
    // An exclamation mark starts a comment only at the beginning of a field, so "b!c" stays whole.
    // A quote at the start of a field protects the tab inside it and is kept, while the one in 12"
    // is plain text. A backslash field drops the rest of its line and carries the record on to the
    // next, past a comment line: "a", then "b" and "c" from the third line.
    const std::pair<std::string, Texts> cases[] = {
        {"a\t b \t\tunread\nc\n", {L"a|b|", L"c||"}},
        {"\n\n\t\t!note\n!note\na\tb!c\t!note\tx\n", {L"a|b!c|"}},
        {"!note\n\na\n", {L"||", L"a||"}},
        {"a\t\"x\ty\"\tz\n", {L"a|\"x\ty\"|z"}},
        {"a\t12\"\tb\nc\td\n", {L"a|12\"\tb|", L"c|d|"}},
        {"a\t\\ rest\n\t!note\n\t\tb\tc\n", {L"a|b|c"}},
        {"\\ rest\n\na\n", {L"a||"}},
    };
    for (const auto& [text, records] : cases) {
        EXPECT_EQ(RecordsOf(ReaderOf(text)), records);
        CLineRec fromBuffer;
        fromBuffer.SetBuffer(Platform::FromUtf8(text).c_str());
        EXPECT_EQ(RecordsOf(fromBuffer), records);
    }
}

TEST_F(LineRec, MalformedBytesComeThroughAndSpareTheSeparator) {
    // A byte that is not part of valid UTF-8 becomes the character of the same value, so a lone E9
    // reads as é. In the second case the tab follows an unfinished sequence; a decoder that
    // counted on the announced length would swallow it and join two fields.
    const std::pair<std::string, CString> cases[] = {
        {"a\t\xE9\tb\r\n", L"a|é|b"},
        {"a\t\xE2\x82\tb", L"a|\xE2\x82|b"},
        {"a\t\xC0\xAF\xED\xA0\x80\t\xFF\x80", L"a|\xC0\xAF\xED\xA0\x80|\xFF\x80"},
        {"a\t\xE2€€\t\xF0\x9D\x9C", L"a|\xE2€€|\xF0\x9D\x9C"},
    };
    for (const auto& [bytes, record] : cases) {
        EXPECT_EQ(RecordsOf(ReaderOf(bytes)), Texts{record});
    }
}

TEST_F(LineRec, WhatIsWrittenReadsBack) {
    CFile file(Testing::ScratchPath(L"out"), CFile::modeCreate | CFile::modeReadWrite);
    CLineRec writer(&file);
    EXPECT_TRUE(writer.WriteString(L"é\t€\uFFFD\t\xD835\xDF0E"));
    EXPECT_TRUE(writer.IsEndOfFile());
    EXPECT_EQ(Testing::ReadFile(Testing::ScratchFolder() / "out"), "é\t€\uFFFD\t𝜎\r\n");
    // Reading and writing share the position of the file, which stands at the end after the write.
    file.Seek(0, CFile::begin);
    EXPECT_EQ(RecordsOf(CLineRec(&file)), Texts{L"é|€\uFFFD|\xD835\xDF0E"});

    EXPECT_FALSE(ReaderOf("").WriteString(L"read-only"));
}

TEST_F(LineRec, OnlyAFileMayEndAField) {
    CString text;
    CLineRec reader = ReaderOf("key");
    // The end of the file, not a separator, ends this key. The call answers false, but the text
    // and the character count are still filled in.
    EXPECT_FALSE(reader.ReadKey(text, false));
    EXPECT_EQ(text, L"key");
    EXPECT_EQ(reader.NumChar(), 3);

    reader = CLineRec();
    reader.SetSeparator(L',');
    reader.SetBuffer(L"\"unclosed");
    // This read stops inside an open quote. The next SetBuffer has to forget that state, or the
    // comma in "a,b" would count as quoted and the field would not end there.
    reader.ReadKey(text, false);
    reader.SetBuffer(L"a,b");
    reader.SetReadByRecord(false);
    EXPECT_TRUE(reader.ReadString(text));
    // Reading takes the field and its separator off the buffer, while Line() keeps the whole text.
    EXPECT_EQ(reader.Buffer(), L"b");
    EXPECT_EQ(reader.Line(), L"a,b");
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_EQ(text, L"b");
}

TEST_F(LineRec, WritesToTheBufferByMode) {
    CLineRec writer;
    writer.SetBuffer(L"a");
    writer.WriteString(L"b");
    // Before this call a write replaces the buffer, so "a" is gone. Afterwards writes are added at
    // the end, which also lets "e" complete the record begun by "d\t".
    writer.SetMode(CLineRec::MODE_APPEND);
    writer.WriteString(L"c");
    EXPECT_EQ(writer.Buffer(), L"bc\n");

    writer.SetBuffer(L"d\t");
    writer.WriteString(L"e");
    EXPECT_EQ(RecordsOf(writer), Texts{L"d|e|"});
}

TEST_F(LineRec, ReadsTypedFields) {
    CLineRec reader = ReaderOf("#note\n!k\tsub\nyes\tmaybe\tN\t- 1 2\t5000000000\t1.5\t;note\n");
    // With '#' as the mark for comment lines, '!' is an ordinary character and "!k" can be a key.
    reader.SetCommentLine(L'#');
    reader.SetComment(L';');
    CString key;
    EXPECT_TRUE(reader.ReadKey(key, false) && key == L"!k");
    EXPECT_TRUE(reader.ReadKey(key, true) && key == L"sub");
    ASSERT_TRUE(reader.ReadRecord());

    bool flag = false;
    EXPECT_TRUE(reader.ReadYesNo(flag) && flag);
    // A word that is neither yes nor no leaves the flag as it was, here true from the read before.
    EXPECT_TRUE(!reader.ReadYesNo(flag) && flag);
    EXPECT_TRUE(reader.ReadYesNo(flag) && !flag);

    int number = 9;
    long large = 9;
    // Blanks inside the number are passed over, so "- 1 2" gives -12.
    EXPECT_TRUE(reader.ReadInt(number) && number == -12);
    EXPECT_TRUE(reader.ReadInt(large) && large == 5'000'000'000);
    // Unlike a failed ReadYesNo, a failed ReadInt sets its target to 0. The comment after it then
    // reads as an empty field, which is accepted as 0.
    EXPECT_TRUE(!reader.ReadInt(number) && number == 0);
    EXPECT_TRUE(reader.ReadInt(large) && large == 0);
    // Two reads returned false, for "maybe" and for "1.5", yet the count is 1.
    EXPECT_EQ(reader.NumError(), 1);
}

TEST_F(LineRec, AnErrorGivesItsLineAndPassesOverTheRecord) {
    CLineRec reader = ReaderOf("!note\r\né\tbad\t2\t\\\r\n\t3\r\nnext\r\n");
    CString text;
    int number = 0;
    reader.ReadKey(text, false);
    reader.ReadInt(number);

    int line = 0;
    int column = 0;
    EXPECT_EQ(reader.ReadError(text, line, column), 1);
    // The column counts characters from 1, not bytes: é is column 1 although it takes two bytes,
    // the tab is 2 and "bad" starts at 3. The comment line counts towards the line number.
    EXPECT_EQ(std::tuple(text, line, column), std::tuple(CString(L"é\tbad\t2\t\\"), 2, 3));
    // The record continued on the third line, and that line is passed over with it.
    EXPECT_EQ(RecordsOf(reader), Texts{L"next||"});

    reader = ReaderOf("key\tabc\tx\n");
    reader.ReadKey(text, false);
    reader.ReadInt(number);
    EXPECT_EQ(reader.ReadError(text, line, column), 1);
    EXPECT_EQ(std::tuple(text, line, column), std::tuple(CString(L"key\tabc\tx"), 1, 5));
}

TEST_F(LineRec, EveryLineEndEndsARecordAndAByteOrderMarkIsNoData) {
    // A carriage return, a line feed or both end a record, and "\r\r\n" adds no empty one. The
    // byte order mark is dropped only at the start of the file. Its last literal is split because
    // "\xBFb" would be read as one longer hexadecimal escape.
    const std::pair<std::string, Texts> cases[] = {
        {"\xEF\xBB\xBFkey\tv\n", {L"key|v|"}},
        {"a\tb\rc\td\r", {L"a|b|", L"c|d|"}},
        {"a\tb\r\nc\td\r\n", {L"a|b|", L"c|d|"}},
        {"a\tb\r\r\nc\n", {L"a|b|", L"c||"}},
        {"a\t\xEF\xBB\xBF"
         "b\n",
         {L"a|\uFEFFb|"}},
    };
    for (const auto& [bytes, records] : cases) {
        EXPECT_EQ(RecordsOf(ReaderOf(bytes)), records) << bytes;
    }
    CLineRec reader = ReaderOf("a\rbc\td\r");
    CString text;
    reader.ReadKey(text, false);
    reader.ReadKey(text, false);
    int line = 0;
    int column = 0;
    reader.ReadError(text, line, column);
    EXPECT_EQ(std::pair(text, line), std::pair(CString(L"bc\td"), 2));
}

}  // namespace
}  // namespace Korva::Util
