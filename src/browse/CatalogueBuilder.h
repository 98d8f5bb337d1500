#pragma once

#include "data/EngineError.h"
#include "platform/ProgressSteps.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DataControl;

// One efficacy class of the catalogue and its drugs, in name order.
struct CatalogueClass {
    QString name;
    QStringList drugs;
};

// Reads the catalogue through a data control: the efficacy classes in order, each with its
// drugs in name order. A null class stops the walk with error 94, a name met a second time
// with error 35602; what was read before stays in the result.
class CatalogueBuilder {
public:
    enum class Outcome {
        Built,
        NoRecords, // the drug table is empty: nothing to show
        NoClasses, // the class query gave nothing: the root alone
        Failed     // error tells why; classes holds what was read before
    };
    struct Result {
        Outcome outcome = Outcome::Built;
        // The drugs were counted: the tree is rebuilt from classes, the root at least.
        bool counted = false;
        QList<CatalogueClass> classes;
        std::optional<EngineError> error;
    };

    // progress is told the share of the drugs read so far, once per percent.
    CatalogueBuilder(DataControl& data, std::function<void(int)> progress);

    Result build();

    // The statements, as the catalogue sends them.
    static QString classQuery();
    static QString classStatement(const QString& drugClass);

private:
    QStringList readClasses();
    void readDrugs(const QString& drugClass, Result& result);

    DataControl& data_;
    std::function<void(int)> report_;
    std::optional<ProgressSteps> progress_;
    QSet<QString> names_;
};
