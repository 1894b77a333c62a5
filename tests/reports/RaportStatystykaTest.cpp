/*
 * Exercises the report request alone, with no catalogue, dialog or builder behind it. The tests
 * fill the request through its public fields and Add methods and read it back through the getters.
 * They hold it to three rules: Reset() clears lists but not settings, captions and kinds of the
 * statistics columns share one index, and IsSelected() agrees with the current ids however they
 * were put in.
 */
#include <gtest/gtest.h>

#include "reports/RaportStatystyka.h"

// The settings get their values before Reset(), so finding the same values afterwards proves they
// were left alone.
TEST(RaportStatystykaTest, ResetEmptiesOnlyTheThreeLists)
{
    RaportStatystyka request;
    request.Title = QStringLiteral("Monety");
    request.SelectedIds = std::vector<int>{100001, 100002};
    request.PagePerObject = request.TwoColumns = request.AutoSubtitle = true;
    request.MainPictureLayout = 2;
    request.PictureMaxHeight = 350;
    request.TitleAttributeId = 1001;
    request.AddItem(QStringLiteral("LP"), -1, 40);
    request.AddStatColumn(QStringLiteral("Nazwa"), 1);

    request.Reset();
    EXPECT_EQ(request.ItemCount(), 0);
    EXPECT_EQ(request.StatColumnCount(), 0);
    EXPECT_TRUE(request.StatKinds.empty());
    EXPECT_EQ(request.Title, QStringLiteral("Monety"));
    EXPECT_EQ(request.SelectedIds.ids(), (std::vector<int>{100001, 100002}));
    EXPECT_TRUE(request.IsSelected(100002));
    EXPECT_TRUE(request.PagePerObject && request.TwoColumns && request.AutoSubtitle);
    EXPECT_EQ(request.MainPictureLayout, 2);
    EXPECT_EQ(request.PictureMaxHeight, 350);
    EXPECT_EQ(request.TitleAttributeId, 1001);
}

TEST(RaportStatystykaTest, StatisticsColumnsGrowTogetherAndItemsComeBackAsCopies)
{
    RaportStatystyka request;
    request.AddStatColumn(QStringLiteral("LP"), -1);
    request.AddStatColumn(QStringLiteral("Nazwa"), 1);
    request.AddStatColumn(QStringLiteral("Zakup"), 31);
    ASSERT_EQ(request.StatColumnCount(), 3);
    // StatKinds runs parallel to the captions: index 2 has to give "Zakup" and 31 together.
    EXPECT_EQ(request.StatKinds.size(), 3u);
    EXPECT_EQ(request.StatColumnCaption(2), QStringLiteral("Zakup"));
    EXPECT_EQ(request.StatColumnKind(2), 31);
    EXPECT_EQ(request.StatColumnKind(0), -1);

    request.AddItem(QStringLiteral("Kraj"), 1001, 120);
    StatystykaItem copy = request.GetItem(0);
    copy.Caption = QStringLiteral("zmieniony");
    copy.Width = 1;
    EXPECT_EQ(request.GetItem(0).Caption, QStringLiteral("Kraj"));
    EXPECT_EQ(request.GetItem(0).Width, 120);
    EXPECT_EQ(request.GetItem(0).AttributeId, 1001);
}

TEST(RaportStatystykaTest, IsSelectedFollowsEveryWayOfFillingTheIds)
{
    RaportStatystyka request;
    EXPECT_FALSE(request.IsSelected(1));
    // After {3, 4} replaces the list, 7 has to be unknown; a lookup kept from the earlier
    // push_back() would still find it.
    request.SelectedIds.push_back(7);
    EXPECT_TRUE(request.IsSelected(7));
    request.SelectedIds = std::vector<int>{3, 4};
    EXPECT_FALSE(request.IsSelected(7));
    EXPECT_TRUE(request.IsSelected(4));
    request.SelectedIds.clear();
    EXPECT_FALSE(request.IsSelected(4));

    // a select-all of 100,000 rows answers at once
    std::vector<int> all(100000);
    // Ids 100001 to 200000, each found once. Scanning the list for each id would take about five
    // billion comparisons.
    for (int i = 0; i < 100000; ++i)
        all[size_t(i)] = 100001 + i;
    request.SelectedIds = all;
    int found = 0;
    for (int id : all)
        found += request.IsSelected(id);
    EXPECT_EQ(found, 100000);
}
