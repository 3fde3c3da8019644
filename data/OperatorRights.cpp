/*
 * Constant lists of the columns level 1 may write and the tables whose reading is restricted. The
 * names are in lower case, so callers lower theirs before looking them up.
 */
#include "data/OperatorRights.h"

namespace rights {

const QHash<QString, QStringList>& levelOneColumns(const QString& kind) {
    static const QHash<QString, QStringList> insert = {
        {"pedido",
         {"telefone", "solicitante", "id_logradouro", "numero", "complemento", "antiga", "id_bairro", "id_destino",
          "id_trajeto", "valor", "id_motoqueiro", "id_categoria", "id_usuario", "obs"}},
        {"cliente",
         {"telefone", "nome", "id_logradouro", "numero", "complemento", "antiga", "id_bairro", "id_cidade", "uf", "cep",
          "id_categoria", "id_usuario"}},
    };
    static const QHash<QString, QStringList> update = {
        {"pedido", {"id_motoqueiro", "solicitante"}},
        {"cliente",
         {"nome", "id_logradouro", "numero", "complemento", "antiga", "id_bairro", "id_cidade", "uf", "cep",
          "id_categoria"}},
        {"tb_motoqueiro", {"vl_limite_debito"}},
        {"tb_radio_parceiro", {"parceirodia", "parceironoite"}},
    };
    static const QHash<QString, QStringList> none;
    // The kind is matched exactly, in capitals; anything else gets the empty map, in which no
    // column is allowed. The maps are static because the caller receives a reference.
    return kind == QLatin1String("INSERT") ? insert : kind == QLatin1String("UPDATE") ? update : none;
}

const QStringList& unreadTables() {
    static const QStringList tables = {"usuario", "historico", "tb_caixa_movimento", "tb_motoqueiro_movimento"};
    return tables;
}

}  // namespace rights
