#pragma once

// Zip archives made in memory with the zip writer, for the tests and the fuzz seeds: spreadsheets
// written member by member, and the bombs the readers must refuse, small until unpacked.

#include "files/zip_archive.h"

#include <string>
#include <vector>

namespace ardevo::fuzz {

struct ZipMember {
    std::string name;
    std::string bytes;
    bool deflate = true;    // else stored as it is
    unsigned unixMode = 0;  // recorded as the member's Unix mode when not zero (a link: 0120777)
};

// The archive's bytes; empty when libzip fails.
inline std::string MakeZip(const std::vector<ZipMember>& members) {
    std::vector<ZipMemberToWrite> zip;
    for (const auto& member : members)
        zip.push_back({member.name, AsBytes(member.bytes), member.deflate, member.unixMode});
    const Bytes bytes = WriteZipArchive(zip);
    return {bytes.begin(), bytes.end()};
}

// The smallest workbook: one sheet, its XML given, and shared strings when there are any.
inline std::vector<ZipMember> XlsxMembers(const std::string& sheetXml,
                                          const std::string& sharedStringsXml = "") {
    const std::string ns = "http://schemas.openxmlformats.org/";
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
        "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
        "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!sharedStringsXml.empty()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + ns +
                "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    rels += "</Relationships>";
    std::vector<ZipMember> members = {
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
             "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
             "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" +
             ns +
             "officeDocument/2006/relationships\"><sheets><sheet name=\"Mots\" sheetId=\"1\" "
             "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    if (!sharedStringsXml.empty())
        members.push_back({"xl/sharedStrings.xml", sharedStringsXml});
    return members;
}

// An OpenDocument spreadsheet of the given content.xml.
inline std::vector<ZipMember> OdsMembers(const std::string& contentXml) {
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
            {"content.xml", contentXml}};
}

inline std::string OdsContent(const std::string& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
           "<office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

// "billion laughs": ten entities of ten of the one before, a few hundred bytes that would
// expand to three gigabytes.
inline std::string EntityBomb(const std::string& root) {
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        xml += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            xml += "&lol" + std::to_string(i - 1) + ";";
        xml += "\">\n";
    }
    return xml + "]>\n<" + root + ">&lol9;</" + root + ">\n";
}

}  // namespace ardevo::fuzz
