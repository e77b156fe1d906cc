-- MARVO: the company's own rows that no screen of the program writes.
--
-- An example to copy and edit before the first day of work. It is loaded after
-- schema.sql and reference.sql:
--
--   mariadb --host=db.example.com --port=3306 --user=root -p marvo < company.sql
--
-- Each table below is filled from outside the program: by the administrator,
-- once, with the company's own names, and (exchange rates, tax registry) by
-- whatever brings that data in every day. The screens only read them: without
-- cash boxes the cash, payables, allowance and payroll screens have nothing to
-- pay from or into; without a cheque book no payment by cheque can be made.
-- Change the names, currencies and numbers to the company's; keep the codes of
-- the reference rows (branch QUELMA, cash boxes 7 and 8, entry types 1, 4, 5).
--
-- Loading the file again changes nothing: a row whose key exists is left as it
-- stands.

SET NAMES utf8mb4;

START TRANSACTION;

-- Branches (`Sucursal`): every branch the users, boxes, customers and projects
-- belong to. QUELMA, the default branch, is a reference row.
INSERT INTO Sucursal (Sucursal) VALUES
  ('ENCARNACION')
  ON DUPLICATE KEY UPDATE Sucursal = Sucursal;

-- Cash boxes and bank accounts (`Cuentas`). `Banco` '0' is a cash box, '1' a
-- bank account; `Moneda` "G$" or "U$D"; `Orden` the place in the screens'
-- lists. The travel-allowance boxes 7 and 8 are reference rows: use other
-- codes. Which user may use which box is given in ADMINISTRADOR > USUARIOS.
INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Reservado_4, Banco, Orden) VALUES
  (1,  'CAJA CENTRAL G$ QLM',  'G$',  'QUELMA',      '', '0', 1),
  (2,  'CAJA CENTRAL U$D QLM', 'U$D', 'QUELMA',      '', '0', 2),
  (3,  'CAJA CENTRAL G$ ENC',  'G$',  'ENCARNACION', '', '0', 3),
  (10, 'BANCO G$',             'G$',  'QUELMA',      '', '1', 10)
  ON DUPLICATE KEY UPDATE Cod_Cuenta = Cod_Cuenta;

-- Cheque books (`Chequeras`) of the bank accounts: `Cod_Banco` is the bank
-- account's `Cod_Cuenta`, the cheques run from `N_ch_Inicio` to `N_Ch_Fin`, and
-- only a book with `Habilitada` '1' is offered.
INSERT INTO Chequeras (Cod_Chequera, N_chequera, Tipo_Cheque, Cod_Banco, Habilitada,
                       N_ch_Inicio, N_Ch_Fin, Fecha_Adquisicion) VALUES
  (1, '0001', 'CHEQUE AL DIA', '10', '1', 1, 50, CURDATE())
  ON DUPLICATE KEY UPDATE Cod_Chequera = Cod_Chequera;

-- Exchange rates (`Cambio`): guaraníes per dollar, one row a day, brought in
-- every day; the newest row (highest key) is "today's" rate. Without a rate the
-- screens that convert refuse to work.
INSERT INTO Cambio (Fecha, USD_GS)
SELECT CURDATE(), 7300 FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM Cambio WHERE Fecha = CURDATE());

-- Vehicles (`Vehiculos`) of the fuel vouchers and allowances; `Habilitado`
-- '1' in use, `Es_Deposito` '1' when it also carries stock.
INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Sucursal, Antiguedad, Kilometraje, Chapa_Vehiculo,
                       Anio, Combustible, Es_Deposito, Habilitado, Chasis) VALUES
  (1, 'CAMIONETA DE REPARTO', 'QUELMA', NULL, '0', 'AAA 000', '2020', 'DIESEL', '0', '1', '')
  ON DUPLICATE KEY UPDATE Cod_Vehiculo = Cod_Vehiculo;

-- Stock deposits (`Depositos`), offered in the user permissions and the
-- product stock.
INSERT INTO Depositos (Cod_Deposito, Descripcion, Sucursal, Cod_Vehiculo, Es_Vehiculo, Habilitado) VALUES
  (1, 'DEPOSITO CENTRAL QLM', 'QUELMA', '0', '0', '1')
  ON DUPLICATE KEY UPDATE Cod_Deposito = Cod_Deposito;

-- Product groups and sub-groups (`Sub_Grupo`) offered by the product screen.
INSERT INTO Sub_Grupo (Cod_Sub_Grupo, Sub_Grupo, Cod_Grupo, Grupo) VALUES
  (1, 'HERRAJES', '1', 'PRODUTO P/ MONTAGE'),
  (2, 'ELECTRODOMESTICOS', '2', 'PRODUTO P/ VENTA')
  ON DUPLICATE KEY UPDATE Cod_Sub_Grupo = Cod_Sub_Grupo;

-- Furniture lines (`tipo_mueble_linea`) offered by the project screen.
INSERT INTO tipo_mueble_linea (Cod_Linea, Descripcion) VALUES
  (1, 'LINEA CLASICA')
  ON DUPLICATE KEY UPDATE Cod_Linea = Cod_Linea;

-- Further kinds of employee-account entries (`rrhh_Servicios`), besides the
-- reference rows SUELDO (1), ANTECIPO (4) and I.P.S. (5): `Debito_Credito` 0 a
-- credit to the employee, 1 a debit; `Cod_Tipo_Gasto` the expense type it is
-- booked as.
INSERT INTO rrhh_Servicios (Cod_Servicios, Descripcion, Debito_Credito, Cod_Tipo_Gasto) VALUES
  (2, 'COMISION', 0, '54')
  ON DUPLICATE KEY UPDATE Cod_Servicios = Cod_Servicios;

-- The tax-number registry (`ruc_set`), from the tax office's published list:
-- the supplier and customer screens fill the registered name from it.
INSERT INTO ruc_set (Cod_Ruc, ci, Razon_Social, Digito_Verificador) VALUES
  (1, 80000001, 'EMPRESA DE EJEMPLO S.A.', '7')
  ON DUPLICATE KEY UPDATE Cod_Ruc = Cod_Ruc;

-- Opening balances: one bank-side cash operation "TR_B" a box, numbered after
-- the highest cash document in use, shown in the box's day view as ENTRADA.
INSERT INTO Movimientos (Serie, Fecha, Venc, Cliente, Produto, Usuario, Sucursal,
                         Cod_Cuenta, Cuenta, Obs, Reg_Status, Confirmado_Pendiente,
                         Valor_Pago, Cuenta_Entrada, Fecha_Cobro, Hora, Moneda, Lanz_Caja)
SELECT 'TR_B', CURDATE(), CURDATE(), 'SALDO INICIAL', 'SALDO INICIAL', 'SISTEMA', c.Sucursal,
       c.Cod_Cuenta, c.Descripcion, 'SALDO INICIAL', '1', '1',
       1000000.00, 1000000.00, CURDATE(), '08:00:00', c.Moneda,
       (SELECT COALESCE(MAX(m.Lanz_Caja), 0) + 1 FROM Movimientos m)
FROM Cuentas c
WHERE c.Cod_Cuenta = 1
  AND NOT EXISTS (SELECT 1 FROM Movimientos s WHERE s.Serie = 'TR_B' AND s.Cod_Cuenta = 1
                  AND s.Obs = 'SALDO INICIAL');

COMMIT;
