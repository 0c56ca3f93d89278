#pragma once
// The files a resource script names, found the way the programs will look
// for them, with what each use needs of the file: its kind and the smallest
// size a picture must have for the pieces and frames cut from it.

#include <map>
#include <string>
#include <vector>

class CKCBL;

enum class EFileKind { Picture, Sound, Music, Font, Other };

struct TFileUse {
    EFileKind kind = EFileKind::Other;
    long minWidth = 1; // pictures: pieces and frames must fit
    long minHeight = 1;
    std::vector<std::string> uses; // "Bitmaps: closeN", ... for messages
};

// Collects the files of a loaded script, keyed by the path as written:
// the "Bitmaps" items and sheets, "Animations", "Palette" and "Fonts"
// entries, and any other value anywhere in the script that names a
// picture, sound, music or font file by its ending. problems gets the
// entries that cannot be read (a piece without its numbers, a bad path).
void CollectScriptFiles(CKCBL& script, std::map<std::string, TFileUse>& files, std::vector<std::string>& problems);

// The kind of a file by its ending, case ignored (Other for none of ours).
EFileKind KindOfFile(const std::string& path);
