#pragma once
// The radio statuses of tb_status_radio that the program relies on. Renting sets 2, returning 5
// and retiring 6; by hand an operator sets only the others.
namespace db::radiostatus {

constexpr int kDisponivel = 1;
constexpr int kLocado = 2;
constexpr int kManutencao = 3;
constexpr int kExtraviado = 4;
constexpr int kDevolvido = 5;
constexpr int kBaixado = 6;

constexpr bool settableByHand(int status) {
    return status == kDisponivel || status == kManutencao || status == kExtraviado;
}

}  // namespace db::radiostatus
