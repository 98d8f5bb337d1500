#pragma once

#include "data/Database.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "query/frmfind.h"
#include "support/FakeHost.h"
#include "support/ReferenceFixture.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

// A query builder on a real keyed reference database, with the report and the result grid
// beside it, all on a stand-in main window.
struct QueryFixture {
    explicit QueryFixture(const QList<FixtureDrug>& drugs = ReferenceFixture::defaultDrugs(),
                          const std::function<void(Database&)>& prepare = {})
        : fixture(drugs), host(fixture.directory()) {
        if (prepare)
            prepare(*fixture.open());
        host.adodc1.SetConnectionString(fixture.connectionString());
        report = std::make_unique<Frmfindtj>(host);
        grid = std::make_unique<Frmfindgrid>(host);
        builder = std::make_unique<frmfind>(
            host, [this] { return report.get(); }, [this] { return grid.get(); });
        builder->runner().setClock([] { return QDateTime(QDate(2003, 5, 1), QTime(10, 20, 30)); });
    }

    // Clicks an item of the field list, as the user does: it becomes the current item and its
    // selection flips.
    void clickField(const QString& text) const {
        QListWidget* list = builder->List2;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text) {
                list->setCurrentRow(i, QItemSelectionModel::Toggle);
                return;
            }
        qFatal("no field %s", qPrintable(text));
    }
    // Chooses an item of a drop-down as the user does.
    static void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        if (index < 0)
            qFatal("no item %s", qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QString reportText() const { return report->RichTextBox1->toPlainText(); }
    QStringList boxes() const { return host.prompts.texts(); }

    ReferenceFixture fixture;
    FakeHost host;
    std::unique_ptr<Frmfindtj> report;
    std::unique_ptr<Frmfindgrid> grid;
    std::unique_ptr<frmfind> builder;
};

// Fills a vocabulary table with entries in order; a null entry is a null value.
inline void fillVocabulary(Database& db, const QString& table, const QStringList& entries) {
    Statement insert(db, QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?)").arg(table));
    int serial = 0;
    for (const QString& entry : entries) {
        insert.bind(1, ++serial);
        insert.bind(2, entry.isNull() ? QVariant() : QVariant(entry));
        insert.step();
        insert.reset();
    }
}
