/*
 * Replays one caller lookup on the query and dataset that TDMBUSCA shares, timing it from closing
 * the previous result to reading the last cell. The customer query runs first, and the orders
 * dataset is opened only when it returns a row. Text lengths are added to sink_, so every value
 * read has a visible use.
 */
#include "bench/support/LayerLookup.h"

#include "bench/support/Bench.h"
#include "data/DataSet.h"
#include "data/modules/UDMBUSCA.h"

namespace bench {

namespace {

const char* const kCustomerTsql = "select * from VW_CONSULTA_CLIENTE_TEL where fone= :Pfone";

const char* const kCallerColumns[] = {"nome",
                                      "logradouro",
                                      "nome_logradouro",
                                      "numero",
                                      "antiga",
                                      "complemento",
                                      "bairro",
                                      "cidade",
                                      "uf",
                                      "cep",
                                      "CATEGORIA_TELEFONE",
                                      "CHAMADAS",
                                      "PONTO",
                                      "id_logradouro",
                                      "id_bairro",
                                      "id_categoria"};

const char* const kGridColumns[] = {"ID_MOTOQUEIRO", "SOLICITANTE", "VALOR", "USUARIO", "Data", "OBS"};

}  // namespace

// Both datasets stay open on return, so closing the previous caller's result is part of the next
// call's time.
qint64 LayerLookup::keystroke(const QString& telephone) {
    Stopwatch t;
    FreeQuery& customer = *TDMBUSCA::get().QryConsultaCliente;
    customer.close();
    customer.setSql(QString::fromLatin1(kCustomerTsql));
    customer.setParam(QStringLiteral("pfone"), telephone);
    customer.open();
    // A number that finds no customer, such as a half-typed one, costs the customer query alone.
    if (!customer.isEmpty()) {
        for (const char* column : kCallerColumns) {
            const int c = customer.columnIndex(QString::fromLatin1(column));
            // Only the first customer row is read, and a null field is never fetched as text.
            if (!customer.valueAt(0, c).isNull()) sink_ += customer.textAt(0, c).size();
        }
        CommandDataSet& orders = *TDMBUSCA::get().cdspedidoTop5ped;
        orders.close();
        orders.setParam(0, telephone);
        orders.open();
        // What the grid paints: its six columns of every row.
        for (const char* column : kGridColumns) {
            // The index is resolved once per column, outside the row loop, so five rows of six
            // columns need six name lookups for thirty reads.
            const int c = orders.columnIndex(QString::fromLatin1(column));
            for (int r = 0; r < orders.recordCount(); ++r) sink_ += orders.textAt(r, c).size();
        }
    }
    return t.nsecsElapsed();
}

}  // namespace bench
