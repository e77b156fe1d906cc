#!/usr/bin/env bash
# The time and the disk that the move of an earlier program's database takes, measured on
# a private server of its own: ROWS ledger rows (1000000 unless given) in the older MySQL's
# form (the tables of tests/app/old_database.sql as MyISAM latin1 tables, dates NOT NULL
# with a default of zeros, `hora_registro` a TIMESTAMP kept "on update", zeros in half the
# rows' dates), dumped with README's dump options, loaded as README loads the dump, then
# moved with `scripts/marvo-db move` (db/schema.sql, db/adopt-existing.sql,
# db/reference.sql). Prints the machine, the times, the sizes of the dump and of the data
# folder before, during (its peak, sampled each second) and after the move.
#   bench/move-old-dump.sh [ROWS]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROWS=${1:-1000000}
DB="$ROOT/scripts/marvo-db"
work=$(mktemp -d)
server="$work/server"
finish() {
  "$DB" stop "$server" || true
  rm -rf "$work"
}
trap finish EXIT
"$DB" start "$server" >/dev/null
client=(mariadb --defaults-file="$server/root.cnf")
"${client[@]}" -e "CREATE DATABASE viejo; CREATE DATABASE marvo"

# The earlier program's tables as the older server kept them.
{
  echo "SET SESSION sql_mode = '';"
  sed -n '/^CREATE TABLE version/,/^-- The rows\./p' "$ROOT/tests/app/old_database.sql" |
    sed -e 's/hora_registro DATETIME NULL DEFAULT NULL/hora_registro timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP/' \
        -e "s/\\bDATE NULL DEFAULT NULL/date NOT NULL DEFAULT '0000-00-00'/g" \
        -e "s/\\bDATETIME NULL DEFAULT NULL/datetime NOT NULL DEFAULT '0000-00-00 00:00:00'/g" \
        -e 's/ENGINE=InnoDB DEFAULT CHARSET=utf8mb4/ENGINE=MyISAM DEFAULT CHARSET=latin1/' \
        -e '/  Internet_Venta_Servicio VARCHAR(60) NULL DEFAULT NULL,/d'
  cat <<SQL
SET time_zone = '-03:00';
INSERT INTO Movimientos (Serie, Fecha, Venc, Cod_Cliente, Cliente, Cod_Produto, Produto, Lanz, Factura_Legal,
                         Cantidad, Precio_Unitario, Valor, Usuario, Sucursal, Cod_Cuenta, Cuenta, Obs, Reg_Status,
                         Confirmado_Pendiente, Cuenta_Entrada, Cuenta_Salida, Cod_Central_Costo, Central_Costo,
                         Cod_Tipo_Gasto, Tipo_Gasto, Fecha_Cobro, Moneda, Lanz_Caja, Cod_Proveedor, Proveedor, Ruc,
                         hora_registro, Fecha_Generado)
SELECT ELT(1 + seq % 5, 'G', 'PC', 'L_CC', 'VM', 'TR_C'),
       '2005-01-01' + INTERVAL (seq % 7300) DAY,
       IF(seq % 2 = 0, '0000-00-00', '2005-02-01' + INTERVAL (seq % 7300) DAY),
       seq % 2000, CONCAT('CLIENTE N', CHAR(209), 'ANDU ', seq % 2000), seq % 500, CONCAT('PRODUCTO ', seq % 500),
       seq, CONCAT('001-001-', LPAD(seq, 7, '0')), 1, 150000.50, 150000.50, 'CAJERO', 'QUELMA', seq % 20,
       CONCAT('CAJA ', seq % 20), CONCAT('PAGO ', CHAR(150), ' CONTADO SEG', CHAR(218), 'N FACTURA ', seq), '1', '1',
       IF(seq % 3 = 0, 150000.50, 0), IF(seq % 3 = 1, 150000.50, 0), seq % 10, CONCAT('CENTRO ', seq % 10),
       seq % 180, CONCAT('TIPO DE GASTO ', seq % 180),
       IF(seq % 2 = 0, '0000-00-00', '2005-01-15' + INTERVAL (seq % 7300) DAY), 'G$', seq,
       seq % 2500, CONCAT('PROVEEDOR ', seq % 2500), CONCAT('80', seq % 2500, '-1'),
       IF(seq % 1000 = 0, '0000-00-00 00:00:00', '2005-01-01 08:00:00' + INTERVAL (seq * 631) SECOND),
       IF(seq % 4 = 0, '0000-00-00 00:00:00', '2005-01-01 08:00:00' + INTERVAL (seq * 631) SECOND)
  FROM seq_1_to_$ROWS;
SQL
} | "${client[@]}" --default-character-set=latin1 viejo

size() { du -sm "$1" | cut -f1; }
mariadb-dump --defaults-file="$server/root.cnf" --default-character-set=latin1 --skip-tz-utc --lock-all-tables \
  --result-file="$work/marvo-old.sql" viejo
"${client[@]}" -e "DROP DATABASE viejo"
dump=$(size "$work/marvo-old.sql")

start=$(date +%s)
"${client[@]}" --init-command="SET time_zone = '+00:00'" marvo <"$work/marvo-old.sql"
loaded=$(($(date +%s) - start))
before=$(size "$server/data")
tables=$(size "$server/data/marvo")

(
  while sleep 1; do size "$server/data"; done
) >"$work/sizes" &
sampler=$!
start=$(date +%s)
"$DB" move "$server" >"$work/move.out"
moved=$(($(date +%s) - start))
kill "$sampler"
wait "$sampler" 2>/dev/null || true
after=$(size "$server/data")
tablesAfter=$(size "$server/data/marvo")
peak=$(sort -n "$work/sizes" | tail -n 1)
[ "${peak:-0}" -gt "$after" ] || peak=$after

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(free -g | awk '/Mem:/ {print $2}') GB memory; $(mariadbd --version | cut -d' ' -f2-4)"
echo "ledger rows: $ROWS; dump: $dump MB"
echo "load of the dump: $loaded s; data folder after it: $before MB, the database's tables $tables MB"
echo "move: $moved s; data folder at its peak: $peak MB, after it: $after MB, the database's tables $tablesAfter MB"
echo "the move's first and last lines:"
head -n 3 "$work/move.out"
tail -n 2 "$work/move.out"
