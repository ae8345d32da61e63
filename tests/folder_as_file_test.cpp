// A folder given where a file name is expected: every reader and writer of
// a file by name gives its family's failure status and message, and nothing
// is thrown (the standard file streams throw out of their buffer when the
// system refuses to read a folder).
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/text_input.h>

#include "files.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

struct Case {
    const char* what;
    // Runs the operation on the name; true when it reported success.
    std::function<bool(const std::string&)> run;
    // The messages it must write for the folder, on both streams.
    std::function<std::string(const std::string&)> out, err;
};

std::string none(const std::string&)
{
    return "";
}

const std::string folder_reason = std::strerror(EISDIR);

const Case cases[] = {
    {"net::load",
     [](const std::string& f) { return net<double, double>().load(f.c_str()) == 0; },
     [](const std::string& f) { return "Chargement du reseau " + f + "\nFichier " + f +
                                       " introuvable.\n"; },
     none},
    {"mlp::load",
     [](const std::string& f) { return mlp<double, double>().load(f.c_str()) == 0; },
     [](const std::string& f) { return "Ouverture de " + f + " impossible.\n"; }, none},
    {"pat::load",
     [](const std::string& f) { return pat<double>("b", 0, 1, 1).load(f.c_str()) == 0; },
     [](const std::string& f) { return "Chargement de la base " + f + " :\nFichier " + f +
                                       " introuvable.\n"; },
     none},
    {"pat(file)",
     [](const std::string& f) { return pat<double>(f.c_str()).np() != 0; },
     [](const std::string& f) { return "Chargement de la base " + f + " :\nFichier " + f +
                                       " introuvable.\n"; },
     none},
    {"Kohonen::Load", [](const std::string& f) { return Kohonen(2, 2).Load(f.c_str()) == 1; },
     none,
     [](const std::string& f) { return "Kohonen::Load : Fichier " + f + " non trouve.\n"; }},
    {"GaussNet::load", [](const std::string& f) { return GaussNet().load(f.c_str()); }, none,
     [](const std::string& f) {
         return "GaussNet::load : ouverture de " + f + " impossible : " + folder_reason + ".\n";
     }},
    {"net::save",
     [](const std::string& f) { return net<double, double>().save(f.c_str()) == 0; },
     [](const std::string& f) { return "Ouverture de " + f + " impossible.\n"; }, none},
    {"pat::save",
     [](const std::string& f) { return pat<double>("b", 1, 1, 1).save(f.c_str()) == 0; },
     [](const std::string& f) { return "Impossible d'ecrire " + f + ".\n"; }, none},
    {"Kohonen::Save",
     [](const std::string& f) {
         Kohonen map(2, 2);
         map.AddVectCode(new VectCode{{0, 0}, {1, 1}, 0});
         return map.Save(f.c_str()) == 1;
     },
     none,
     [](const std::string& f) { return "Kohonen::Save : ouverture de " + f + " impossible.\n"; }},
    {"GaussNet::save", [](const std::string& f) { return GaussNet().save(f.c_str()); }, none,
     [](const std::string& f) {
         return "GaussNet::save : ouverture de " + f + " impossible : " + folder_reason + ".\n";
     }},
};

class FolderAsFile : public TempFolderTest {};

TEST_F(FolderAsFile, EveryReaderAndWriterFailsWithItsMessage)
{
    // Map names end with ".koh" so that the folder is the file they use.
    const std::string folder = path("folder.koh");
    std::filesystem::create_directory(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        message_capture messages;
        bool succeeded = true;
        EXPECT_NO_THROW(succeeded = c.run(folder));
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(messages.out(), c.out(folder));
        EXPECT_EQ(messages.err(), c.err(folder));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

// The stream forms, given a caller's file stream opened on a folder (which
// the system allows, refusing the reads): a failure status or a bad stream,
// nothing thrown unless the caller asked the stream for exceptions.
TEST_F(FolderAsFile, CallersStreamOnAFolderIsAFailedRead)
{
    const std::string folder = path("folder");
    std::filesystem::create_directory(folder);
    const std::function<bool(std::istream&)> reads[] = {
        [](std::istream& is) { return net<double, double>().load(is) == 0; },
        [](std::istream& is) { return mlp<double, double>().load(is) == 0; },
        [](std::istream& is) {
            Kohonen map(2, 2);
            map.AddVectCode(new VectCode{{0, 0}, {1, 1}, 0});
            is >> map;
            return map.NDim != 2 || map.VectCodes.size() != 1;
        },
        [](std::istream& is) { GaussNet g; return static_cast<bool>(is >> g); },
        [](std::istream& is) { return cherche(&is, "x") == 0; },
        [](std::istream& is) {
            char label[256] = "Kohonen";
            return ReadLabel(is, label) == 1;
        },
        [](std::istream& is) { return ReadInt(is) != 0; },
        [](std::istream& is) {
            const std::unique_ptr<char[]> line(ReadLine(is));
            return line != nullptr;
        },
    };
    for (const auto& read : reads) {
        message_capture quiet;
        std::ifstream is(folder);
        ASSERT_TRUE(is.is_open());
        bool succeeded = true;
        EXPECT_NO_THROW(succeeded = read(is));
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(is.fail());

        std::ifstream throwing(folder);
        throwing.exceptions(std::ios_base::badbit);
        EXPECT_THROW(read(throwing), std::ios_base::failure);
    }
}

}  // namespace
