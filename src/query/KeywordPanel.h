#pragma once

#include <QWidget>

#include <array>

class HintFilter;
class MainHost;
class QComboBox;
class QLabel;
class QPushButton;
class QueryRunner;

// The quick keyword search of the query builder: five boxes of words, one per text column, the
// connector box and "查找". Enter in a box searches its column; "查找" searches every filled
// box together. Each search is reported like a run of the statement box, but it is not written
// there and does not enter the history.
class KeywordPanel : public QWidget {
    Q_OBJECT
public:
    KeywordPanel(MainHost& host, QueryRunner& runner, HintFilter& hints, QWidget* parent = nullptr);

    // Fills the lists of the efficacy, indication and pharmacology boxes from their tables and
    // shows every box's placeholder. Failures are skipped.
    void load();

    // The condition of one box's text on its column (see keywordsearch::condition).
    QString tj(const QString& text, const QString& column) const;
    // Searches one column for the words of a text.
    void cztj(const QString& text, const QString& column);
    // Searches every box that holds more than its placeholder.
    void searchAll();

    // The word boxes in the order of keywordsearch::boxes().
    std::array<QComboBox*, 5> boxes() const { return {Combo7, Combo8, Combo9, Combo10, Combo11}; }

    QLabel* Label4;
    QComboBox* Combo7;
    QLabel* Label5;
    QComboBox* Combo8;
    QLabel* Label6;
    QComboBox* Combo9;
    QLabel* Label7;
    QComboBox* Combo10;
    QLabel* Label9;
    QComboBox* Combo11;
    QLabel* Label8;
    QComboBox* Combo12;
    QPushButton* Command8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadList(QComboBox* box, const QString& table, int share);
    QString connector() const;

    MainHost& host_;
    QueryRunner& runner_;
};
