#!/usr/bin/env bash
# The time that a copy and a restore of the private database take, measured on private
# servers of their own: a database of this checkout (db/schema.sql, db/reference.sql) whose
# ledger holds ROWS rows (1000000 unless given) like the reports' benchmark's (two years of
# sales, collections, expenses and their payments), copied with `scripts/marvo-db copy`, then
# restored with `scripts/marvo-db restore` into a new server. Options after ROWS go to both
# servers (`--innodb-buffer-pool-size=128M`: the measure with a small buffer pool). Prints
# the machine, the times, the copy's size, and the restore's lines for the ledger with the
# second each came at. The program must be built (build/marvo, for the restore's move).
#   bench/copy-restore.sh [ROWS [SERVER OPTION...]]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROWS=${1:-1000000}
shift || true
DB="$ROOT/scripts/marvo-db"
work=$(mktemp -d)
finish() {
  "$DB" stop "$work/from" || true
  "$DB" stop "$work/to" || true
  rm -rf "$work"
}
trap finish EXIT
export MARVO_BUILD_DIR=${MARVO_BUILD_DIR:-$ROOT/build} MARVO_NO_BUILD=1 MARVO_SETTINGS="$work/marvo.ini"
printf '[database]\nserver=\n' >"$MARVO_SETTINGS"

"$DB" start "$work/from" "$@" >/dev/null
from=(mariadb --defaults-file="$work/from/root.cnf")
"${from[@]}" -e "CREATE DATABASE marvo CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
"${from[@]}" marvo <"$ROOT/db/schema.sql" >/dev/null
"${from[@]}" marvo <"$ROOT/db/reference.sql" >/dev/null
# The ledger's keys are set aside while it fills and built again from its rows.
keys=$("${from[@]}" --batch --skip-column-names --raw marvo -e "SHOW CREATE TABLE Movimientos" |
  sed -n 's/^  KEY \(.*[^,]\),\{0,1\}$/\1/p')
drops=$(printf '%s\n' "$keys" | sed 's/^\(`[^`]*`\).*/DROP KEY \1/' | paste -sd, -)
adds=$(printf '%s\n' "$keys" | sed 's/^/ADD KEY /' | paste -sd, -)
start=$(date +%s)
"${from[@]}" marvo <<SQL
ALTER TABLE Movimientos $drops;
INSERT INTO Clientes (Cod_Cliente, Nombre) SELECT seq, CONCAT('CLIENTE ', seq) FROM seq_1_to_500;
INSERT INTO Cambio (Fecha, USD_GS) SELECT DATE '2023-01-01' + INTERVAL seq - 1 DAY, 7000 + (seq * 13) % 600 FROM seq_1_to_730;
INSERT INTO Movimientos (Serie, Fecha, Fecha_Cobro, Cod_Cliente, Cliente, Cod_proyecto, Proyecto, Lanz, Valor, Valor_Pago,
                         Moneda, Cambio, Confirmado_Pendiente, Cod_Tipo_Gasto, Sucursal, Fobrix, Proveedor, Obs)
SELECT ELT(1 + seq % 10, 'VM', 'CC', 'VM', 'CC', 'C_G', 'PC', 'RH_L', 'C_C_C', 'C_G', 'G'),
       DATE '2023-01-01' + INTERVAL seq % 730 DAY, DATE '2023-01-01' + INTERVAL (seq + 3) % 730 DAY,
       1 + (seq DIV 10) % 500, CONCAT('CLIENTE ', 1 + (seq DIV 10) % 500), 1 + (seq DIV 10) % 2000,
       CONCAT('PROYECTO ', 1 + (seq DIV 10) % 2000), 1 + seq % 90000, (seq * 7) % 500000,
       (seq * 3) % 300000 + (seq % 100) / 100, IF(seq % 7 = 0, 'U\$D', 'G\$'), IF(seq % 21 = 0, 7100, 0),
       IF(seq % 13 = 0, '0', '1'), 1 + (seq DIV 10) % 200, IF(seq % 3 = 0, 'CENTRO', 'QUELMA'), IF(seq % 17 = 0, '1', '0'),
       CONCAT('PROVEEDOR ', seq % 300), CONCAT('GASTO ', seq)
  FROM seq_1_to_$ROWS;
ALTER TABLE Movimientos $adds;
SQL
filled=$(($(date +%s) - start))

start=$(date +%s)
"$DB" copy "$work/copia.sql" "$work/from" >"$work/copy.out"
copied=$(($(date +%s) - start))
copySize=$(($(stat -c %s "$work/copia.sql") / 1048576))
"$DB" stop "$work/from"

"$DB" start "$work/to" "$@" >/dev/null
start=$(date +%s)
"$DB" restore "$work/copia.sql" "$work/to" 2>&1 |
  while IFS= read -r line; do printf '%4d s  %s\n' "$(($(date +%s) - start))" "$line"; done >"$work/restore.out"
restored=$(($(date +%s) - start))
rows=$(mariadb --defaults-file="$work/to/root.cnf" --batch --skip-column-names marvo -e "SELECT COUNT(*) FROM Movimientos")
pool=$(mariadb --defaults-file="$work/to/root.cnf" --batch --skip-column-names -e "SELECT @@innodb_buffer_pool_size DIV 1048576")

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(free -g | awk '/Mem:/ {print $2}') GB memory; $(mariadbd --version | cut -d' ' -f2-4); buffer pool $pool MB"
echo "ledger rows: $ROWS (filled in $filled s); restored: $rows"
echo "copy: $copied s, $copySize MB; its lines while it ran: $(grep -c 'MB written' "$work/copy.out" || true)"
echo "restore: $restored s (the load and the move)"
echo "the restore's lines for the ledger:"
grep -i 'movimientos\|the copy is loaded\|restored from' "$work/restore.out"
