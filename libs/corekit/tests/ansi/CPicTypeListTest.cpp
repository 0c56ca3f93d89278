/*
 * Tests how picture types enter a shared list, how the list picks one by file extension, and how
 * bitmaps load and save through it. A type joins glb->picTypes when it is constructed and leaves
 * when it is destroyed, so the scope of the objects decides what the list holds. xInit and xExit
 * create and remove the JPEG and BMP types kept in sglb. CFakePic records the calls that reach it,
 * which lets the tests follow a load or save without real picture files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/CPicType.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/ansi/xDate.h"
#include "corekit/testing/PictureFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/win/SSysGlobals.h"

namespace {

// A type that takes every file with its extension and fails every load.
class CFakePic : public CPicType {
public:
    explicit CFakePic(const char* extension)
        : CPicType("fake - no error")
        , m_extension(extension)
    {
    }
    ~CFakePic() override = default;
    long Load(CFile*, CBitmapBase*, void*) override { return SetError("fake - cannot load", 0); }
    // The path is logged before the failure is reported, so a test can see that the type was
    // reached.
    long Load(const char* path, CBitmapBase*, void*) override
    {
        loaded.push_back(path);
        return SetError("fake - cannot load", 0);
    }
    long Save(CFile*, CBitmapBase*, void*, CRect*, long) override { return 0; }
    long Save(const char* path, CBitmapBase*, void*, CRect* part, long flags) override
    {
        saved.push_back(path);
        savedPart = part;
        savedFlags = flags;
        return 1;
    }
    // The comparison is exact, including case. The extension must not be null, since a std::string
    // is built from it.
    long IsType(const char*, const char* extension) override { return std::string(extension) == m_extension; }
    // Either pointer may be null if the caller wants only the other text.
    long GetDesc(const char** extension, const char** description) override
    {
        if (extension)
            *extension = m_extension;
        if (description)
            *description = "Fake";
        return 1;
    }

    std::vector<std::string> loaded;
    std::vector<std::string> saved;
    // A marker that is neither null nor a real rectangle: finding null later proves that Save was
    // called and was given null. The -1 in savedFlags serves the same way.
    CRect* savedPart = reinterpret_cast<CRect*>(1);
    long savedFlags = -1;

private:
    // Only the pointer is kept, so the text must outlive the object. The tests pass literals.
    const char* m_extension;
};

class CPicTypeListTest : public CGlobalsTest {};

TEST_F(CPicTypeListTest, TypesRegisterAndLeaveByThemselves)
{
    CPicTypeList& list = *glb->picTypes;
    EXPECT_EQ(list.NumTypes(), 0);
    {
        CFakePic first("x");
        CFakePic second("x");
        EXPECT_EQ(list.NumTypes(), 2);
        // The first registered type that takes the extension wins.
        EXPECT_EQ(list.GetType("a.x"), &first);
        std::vector<CPicType*> walked;
        // The list itself holds the position of the walk, so a second walk inside this loop would
        // move the first.
        for (list.First(); list.Exists(); list.Next())
            walked.push_back(list.Get());
        EXPECT_EQ(walked, (std::vector<CPicType*> {&first, &second}));
        // The second call returns 0 because the type is no longer listed. With it gone, the lookup
        // falls through to the other type for the same extension.
        EXPECT_EQ(list.Unregister(&first), 1);
        EXPECT_EQ(list.Unregister(&first), 0);
        EXPECT_EQ(list.GetType("a.x"), &second);
        // Registers the object again by hand, so both are listed when the block ends and their
        // destructors have to empty the list.
        EXPECT_EQ(list.Register(&first), 1);
    }
    EXPECT_EQ(list.NumTypes(), 0);
    EXPECT_EQ(list.GetType("a.x"), nullptr);
}

TEST_F(CPicTypeListTest, ExtensionIsTheTextAfterTheLastDot)
{
    CJPGPic jpeg;
    CBMPPic bmp;
    CPicTypeList& list = *glb->picTypes;
    // The real types ignore case, and a dot in a folder name does no harm because a later one
    // follows. "logo.bmp.old" counts as "old", and the JPEG type takes "jpg" but not "jpeg".
    EXPECT_EQ(list.GetType("pics\\logo.BMP"), &bmp);
    EXPECT_EQ(list.GetType("pics.v2/photo.jpg"), &jpeg);
    EXPECT_EQ(list.GetType("logo.jpeg"), nullptr);
    EXPECT_EQ(list.GetType("logo.bmp.old"), nullptr);
    EXPECT_EQ(list.GetType("logo"), nullptr);
    EXPECT_EQ(list.GetType(nullptr), nullptr);

    const char* extension = nullptr;
    const char* description = nullptr;
    list.First();
    EXPECT_EQ(list.GetDesc(&extension, &description), &jpeg);
    EXPECT_STREQ(extension, "jpg");
    list.Next();
    EXPECT_EQ(list.GetDesc(&extension, &description), &bmp);
    EXPECT_STREQ(description, "Windows Bitmap");
    list.Next();
    // Past the last type GetDesc returns null, which is how a caller notices the end.
    EXPECT_EQ(list.GetDesc(&extension, &description), nullptr);
    // Empties the list while both objects are still alive, so their destructors later run with
    // nothing left to remove.
    EXPECT_EQ(list.UnregisterAll(), 1);
    EXPECT_EQ(list.NumTypes(), 0);
}

TEST_F(CPicTypeListTest, InitMakesTheJpegThenTheBmpTypeAndExitRemovesThem)
{
    ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
    ASSERT_NE(sglb->jpegPicType, nullptr);
    ASSERT_NE(sglb->bmpPicType, nullptr);
    CPicTypeList& list = *glb->picTypes;
    ASSERT_EQ(list.NumTypes(), 2);
    list.First();
    // The order matters: the JPEG type has to be registered before the BMP type.
    EXPECT_EQ(list.Get(), static_cast<CPicType*>(sglb->jpegPicType));
    list.Next();
    EXPECT_EQ(list.Get(), static_cast<CPicType*>(sglb->bmpPicType));
    // Removes the types and resets both pointers in sglb, but the list itself stays usable, as the
    // calls below show.
    xExit();
    EXPECT_EQ(sglb->jpegPicType, nullptr);
    EXPECT_EQ(sglb->bmpPicType, nullptr);
    EXPECT_EQ(list.NumTypes(), 0);
    // Nothing is left that a load could reach.
    CBitmap bitmap;
    EXPECT_EQ(bitmap.Load("logo.bmp", 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrPictureFormat);
}

TEST_F(CPicTypeListTest, BitmapLoadReportsTheTypesText)
{
    CFakePic fake("fk");
    CBitmap bitmap;
    // No type takes "png", so the error is the general format one. The log checked at the end
    // holds only the .fk path, so the fake was not asked to load this file.
    EXPECT_EQ(bitmap.Load("picture.png", 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), kErrPictureFormat);
    EXPECT_EQ(bitmap.Load("dir/picture.fk", 0), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "fake - cannot load");
    EXPECT_EQ(fake.loaded, (std::vector<std::string> {"dir/picture.fk"}));
}

TEST_F(CPicTypeListTest, BitmapSaveWithDatedNames)
{
    CFakePic fake("fk");
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateRGB(2, 2, 24, 8, 8, 8, 0, 8, 16, 0), 1);
    CRect part(0, 0, 1, 1);
    // No type takes the name: 0 without a message.
    EXPECT_EQ(bitmap.Save("shot.png", nullptr, nullptr, &part, 0), 0);
    EXPECT_EQ(glb->error.GetErrCode(), 0);

    EXPECT_EQ(bitmap.Save("shot.fk", nullptr, nullptr, &part, 2), 1);
    EXPECT_EQ(fake.saved.back(), "shot.fk");
    EXPECT_EQ(fake.savedPart, nullptr); // the part is never handed on
    EXPECT_EQ(fake.savedFlags, 2);

    TDate date {};
    GetCurrentDate(&date);
    // Builds the expected name: stem, date, a number of at least two digits, then the extension.
    auto dated = [&](int number) {
        char name[64];
        std::snprintf(name, sizeof(name), "shot%04d-%02d-%02d_%02d.fk", date.year, date.month, date.day, number);
        return std::string(name);
    };
    EXPECT_EQ(bitmap.Save("shot.fk", nullptr, nullptr, nullptr, kSaveDatedName), 1);
    EXPECT_EQ(fake.saved.back(), dated(1));
    // The fake writes no file, so the test creates the first dated name itself. The next save
    // finds it taken and moves on to number 2.
    WriteBytes(dated(1), {1});
    // Here the type is handed over directly instead of being looked up, and the dated name is
    // formed just the same.
    EXPECT_EQ(bitmap.Save("shot.fk", &fake, nullptr, nullptr, kSaveDatedName), 1);
    EXPECT_EQ(fake.saved.back(), dated(2));
}

} // namespace
