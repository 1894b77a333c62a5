#pragma once
// The web picture search: the image-search pages open in the system browser, the user copies a
// picture there and inserts it from the clipboard into the picture list the caller handed over.
//
// Callers: SetQuery (text, pictures), exec(), then PictureInserted says whether the list grew.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "core/Bazaunit.h"

namespace Ui {
class TFormZnajdzZdjecie;
}

class TFormZnajdzZdjecie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormZnajdzZdjecie(QWidget *parent = nullptr);
    ~TFormZnajdzZdjecie() override;

    // The two image-search sites: the name on the button, the host, the path before the query.
    struct SearchSite
    {
        const char *Name;
        const char *Host;
        const char *Path;
    };
    static const SearchSite kSearchSites[2];

    // Clears PictureInserted, keeps the target and the encoded text; opens nothing yet.
    void SetQuery(const QString &text, std::vector<TPlikM> *target);
    // The text for an address's query: a blank becomes "+", "+" stays, A-Z a-z 0-9 - . _ ~ stay,
    // every other character becomes the "%XX" of each of its UTF-8 bytes.
    static QString EncodeQuery(const QString &text);
    // "https://" + host + path + Query of search site 0 or 1.
    QString SearchAddress(int site) const;

    void Button3Click();
    void Button2Click();
    // The picture on the clipboard becomes a new file in the multimedia folder and an entry of
    // the target list.
    void WstawZdjecie();

    QString Query;
    std::vector<TPlikM> *TargetPictures = nullptr;
    bool PictureInserted = false;

    static const QString kNoPictureText;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OpenSearchPage(int site);

    std::unique_ptr<Ui::TFormZnajdzZdjecie> ui;
};

// Created at start-up; not owned here.
extern TFormZnajdzZdjecie *FormZnajdzZdjecie;
