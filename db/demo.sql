-- MARVO demo data.
--
-- Load once into a fresh database built from schema.sql and reference.sql. It
-- gives a new user what every screen needs to be tried: more branches, cash
-- boxes and bank accounts with cheque books and opening balances, exchange
-- rates for the last 60 days (relative to the day the file is loaded), another
-- cost centre and more expense types, suppliers (among them the demo's
-- service station, supplier 7), customers, employees, vehicles, deposits,
-- products and one furniture project.
--
-- There are no user accounts here: the program's run command creates the
-- administrator, who then creates the other users.

SET NAMES utf8mb4;

START TRANSACTION;

-- Branches besides the default one.
INSERT INTO Sucursal (Sucursal) VALUES
  ('ENCARNACION'),
  ('CIUDAD DEL ESTE');

-- Cash boxes (Banco '0') and bank accounts (Banco '1'); the travel-allowance
-- boxes 7 and 8 are reference rows.
INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Reservado_4, Banco, Orden) VALUES
  (1, 'CAJA CENTRAL G$ QLM',    'G$',  'QUELMA',      '', '0', 1),
  (2, 'CAJA CENTRAL U$D QLM',   'U$D', 'QUELMA',      '', '0', 2),
  (3, 'CAJA CHICA G$ QLM',      'G$',  'QUELMA',      '', '0', 3),
  (4, 'BANCO ITAU G$',          'G$',  'QUELMA',      '', '1', 10),
  (5, 'BANCO CONTINENTAL U$D',  'U$D', 'QUELMA',      '', '1', 11),
  (6, 'CAJA CENTRAL G$ ENC',    'G$',  'ENCARNACION', '', '0', 4);

-- Cheque books of the two bank accounts (one book no longer in use).
INSERT INTO Chequeras (Cod_Chequera, N_chequera, Tipo_Cheque, Cod_Banco, Habilitada,
                       N_ch_Inicio, N_Ch_Fin, Fecha_Adquisicion) VALUES
  (1, '1001', 'CHEQUE AL DIA',   '4', '1', 1,   50,  CURDATE() - INTERVAL 90 DAY),
  (2, '1002', 'CHEQUE DIFERIDO', '4', '1', 51,  100, CURDATE() - INTERVAL 10 DAY),
  (3, '2001', 'CHEQUE AL DIA',   '5', '1', 1,   25,  CURDATE() - INTERVAL 30 DAY),
  (4, '0999', 'CHEQUE AL DIA',   '4', '0', 901, 950, CURDATE() - INTERVAL 400 DAY);

-- Opening balances of the cash boxes and bank accounts, one cash operation each.
INSERT INTO Movimientos (Serie, Fecha, Venc, Cliente, Produto, Usuario, Sucursal,
                         Cod_Cuenta, Cuenta, Obs, Reg_Status, Confirmado_Pendiente,
                         Valor_Pago, Cuenta_Entrada, Fecha_Cobro, Hora, Moneda, Lanz_Caja)
SELECT 'TR_B', CURDATE() - INTERVAL 60 DAY, CURDATE() - INTERVAL 60 DAY,
       'SALDO INICIAL', 'SALDO INICIAL', 'SISTEMA', c.Sucursal,
       c.Cod_Cuenta, c.Descripcion, 'SALDO INICIAL DE DEMOSTRACION', '1', '1',
       b.Monto, b.Monto, CURDATE() - INTERVAL 60 DAY, '08:00:00', c.Moneda, b.Lanz_Caja
FROM Cuentas c
JOIN (SELECT 1 AS Cod_Cuenta, 50000000.00 AS Monto, 1 AS Lanz_Caja
      UNION ALL SELECT 2, 15000.00, 2
      UNION ALL SELECT 3, 2000000.00, 3
      UNION ALL SELECT 4, 120000000.00, 4
      UNION ALL SELECT 5, 40000.00, 5
      UNION ALL SELECT 6, 10000000.00, 6) b ON b.Cod_Cuenta = c.Cod_Cuenta
ORDER BY c.Cod_Cuenta;

-- Exchange rates (guaraníes per dollar) for each of the last 60 days, today
-- included; the newest day has the highest key.
INSERT INTO Cambio (Fecha, USD_GS)
WITH RECURSIVE dias (n) AS (
  SELECT 59
  UNION ALL
  SELECT n - 1 FROM dias WHERE n > 0
)
SELECT CURDATE() - INTERVAL n DAY, 7300 + 5 * ((59 - n) MOD 9) - 10 * (n MOD 4)
FROM dias
ORDER BY n DESC;

-- Another cost centre (2, 3 and 7, used by fixed code, are reference rows).
INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES
  (1, 'GASTOS ADMINISTRATIVOS');

-- More expense types (the types used by fixed code are reference rows).
INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo,
                        Clasificacion_Contable, Modulo_Custo) VALUES
  (10,  'ALQUILER',                              '1', 'GASTOS ADMINISTRATIVOS',  'PASIVO', 'FIXO'),
  (11,  'ENERGIA ELECTRICA',                     '1', 'GASTOS ADMINISTRATIVOS',  'PASIVO', 'FIXO'),
  (12,  'UTILES DE OFICINA',                     '1', 'GASTOS ADMINISTRATIVOS',  'PASIVO', 'VARIABLE'),
  (60,  'FLETES',                                '2', 'GASTOS OPERATIVOS',       'PASIVO', 'VARIABLE');

-- Tax-number registry.
INSERT INTO ruc_set (Cod_Ruc, ci, Razon_Social, Digito_Verificador) VALUES
  (1, 80012345, 'FERRETERIA EL CONSTRUCTOR S.A.', '6'),
  (2, 80054321, 'MADERAS DEL SUR S.R.L.',         '2'),
  (3, 4567890,  'GONZALEZ BENITEZ, MARIA ELENA',  '1'),
  (4, 3214567,  'RIVEROS ACOSTA, JORGE DANIEL',   '8'),
  (5, 80099887, 'COMERCIAL ITAPUA S.A.',          '0');

-- Suppliers; supplier 7, the service station of the fuel vouchers, is a
-- reference row that the demo fills in below.
INSERT INTO Proveedores (Cod_Proveedores, Ci, Ruc, Ruc_Id, Proveedor, Proveedor_Fantasia, Produtos,
                         Telefone_1, Telefone_2, Telefone_3, Email, Ciudad,
                         Contacto_1, Contacto_1_Dato, Obs) VALUES
  (1, '', '80012345', '6', 'FERRETERIA EL CONSTRUCTOR S.A.', 'EL CONSTRUCTOR', 'HERRAJES, BISAGRAS, CORREDERAS',
      '071 204 100', '', '', 'VENTAS@ELCONSTRUCTOR.COM.PY', 'ENCARNACION', 'LUIS CABRAL', '0985 111 222', ''),
  (2, '', '80054321', '2', 'MADERAS DEL SUR S.R.L.', 'MADERSUR', 'TABLEROS MDF Y MELAMINA',
      '071 205 300', '', '', 'MADERSUR@GMAIL.COM', 'ENCARNACION', 'ROSA VERA', '0975 333 444', ''),
  (3, '', '80099887', '0', 'COMERCIAL ITAPUA S.A.', 'ITAPUA', 'ELECTRODOMESTICOS',
      '071 206 500', '', '', 'COMPRAS@ITAPUA.COM.PY', 'ENCARNACION', '', '', ''),
  (4, '3214567', '', '', 'RIVEROS ACOSTA, JORGE DANIEL', 'TALLER RIVEROS', 'MANTENIMIENTO DE VEHICULOS',
      '0981 555 666', '', '', '', 'CAMBYRETA', '', '', ''),
  (5, '', '80076543', '4', 'VIDRIOS Y ESPEJOS S.A.', 'VIDRIOSA', 'VIDRIOS, ESPEJOS',
      '021 600 700', '', '', '', 'ASUNCION', '', '', ''),
  (6, '', '80033221', '5', 'TRANSPORTES ITAPUA S.R.L.', 'TRANSITA', 'FLETES',
      '071 207 800', '', '', '', 'ENCARNACION', '', '', '');
UPDATE Proveedores SET Ruc = '80011223', Ruc_Id = '9', Proveedor = 'ESTACION DE SERVICIO PETROSUR S.A.',
                       Proveedor_Fantasia = 'PETROSUR', Produtos = 'COMBUSTIBLES',
                       Telefone_1 = '071 208 900', Ciudad = 'ENCARNACION'
WHERE Cod_Proveedores = 7;

-- Customers.
INSERT INTO Clientes (Cod_Cliente, CI, Ruc, Nombre, Sucursal, Fantasia, Telefono, Direccion, Barrio,
                      Ciudad, Observacion, Ruc_Id, Email, Nacionalidad, Estado_Cliente,
                      Nascimiento, Departamento, Profesion) VALUES
  (1, '4567890', '4567890', 'GONZALEZ BENITEZ, MARIA ELENA', 'QUELMA', '', '0985 123 456',
      'AVDA. IRRAZABAL 1234', 'CENTRO', 'ENCARNACION', '', '1', 'MARIA.GONZALEZ@GMAIL.COM',
      'PARAGUAYA', '0', '1980-05-14', 'ITAPUA', 'ABOGADA'),
  (2, '3214567', '3214567', 'RIVEROS ACOSTA, JORGE DANIEL', 'QUELMA', '', '0981 555 666',
      'CALLE MCAL. ESTIGARRIBIA 455', 'SAN PEDRO', 'ENCARNACION', '', '8', '',
      'PARAGUAYA', '0', '1975-11-02', 'ITAPUA', 'MECANICO'),
  (3, '', '80099887', 'COMERCIAL ITAPUA S.A.', 'ENCARNACION', 'ITAPUA', '071 206 500',
      'RUTA 1 KM 3', 'ITA PASO', 'ENCARNACION', 'CLIENTE CORPORATIVO', '0', 'COMPRAS@ITAPUA.COM.PY',
      'PARAGUAYA', '0', '2000-01-01', 'ITAPUA', ''),
  (4, '5123987', '', 'LOPEZ FERREIRA, ANA BELEN', 'QUELMA', '', '0976 222 111',
      'BARRIO OBRERO, CASA 12', 'OBRERO', 'CAMBYRETA', '', '', '',
      'PARAGUAYA', '1', '1992-02-29', 'ITAPUA', 'DOCENTE');

-- Employees (a date of exit in the future marks an employee still working).
INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida,
                          Sueldo, Vendedor, Montador, Cargo, Mes_Sueldo, Telefono, Sucursal, Ci_Ruc,
                          Moneda, Habilitado, Departamento, Hierarquia, Proyectista, Gerencia,
                          Financiero, Obs, Comercial, Hora_Extra, Noc) VALUES
  (1, 'ROBERTO SILVA',      '1970-03-10', '2010-02-01', '2099-12-31', 15000000, '0', '0', 'GERENTE GENERAL',
      0, '0985 000 001', 'QUELMA', '1234567', 'G$', '1', 'COMERCIAL', 'A', '0', '1', '1', '', '1', '0', '1'),
  (2, 'MARIA GONZALEZ',     '1988-07-22', '2015-06-15', '2099-12-31', 6500000,  '1', '0', 'PROYECTISTA',
      0, '0985 000 002', 'QUELMA', '3456789', 'G$', '1', 'COMERCIAL', 'B', '1', '0', '0', '', '1', '0', '0'),
  (3, 'CARLOS BENITEZ',     '1985-01-30', '2018-03-01', '2099-12-31', 3500000,  '0', '0', 'CHOFER',
      0, '0985 000 003', 'QUELMA', '4561237', 'G$', '1', 'OPERATIVO', 'D', '0', '0', '0', '', '0', '1', '0'),
  (4, 'ANA MARTINEZ',       '1990-09-05', '2019-08-01', '2099-12-31', 5500000,  '0', '0', 'ASISTENTE FINANCIERO',
      0, '0985 000 004', 'QUELMA', '5674321', 'G$', '1', 'OPERATIVO', 'C', '0', '0', '1', '', '0', '0', '0'),
  (5, 'PEDRO RAMIREZ',      '1982-12-12', '2012-04-10', '2099-12-31', 4200000,  '0', '1', 'MONTADOR',
      0, '0985 000 005', 'ENCARNACION', '2345678', 'G$', '1', 'OPERATIVO', 'D', '0', '0', '0', '', '0', '1', '0'),
  (6, 'LUCIA FERNANDEZ',    '1995-04-18', '2021-01-04', '2099-12-31', 1200,     '1', '0', 'VENDEDORA',
      0, '0985 000 006', 'ENCARNACION', '6789012', 'U$D', '1', 'COMERCIAL', 'C', '0', '0', '0', '', '1', '0', '0'),
  (7, 'JOSE ACOSTA',        '1978-06-01', '2011-05-02', '2022-06-30', 3800000,  '0', '1', 'MONTADOR',
      0, '0985 000 007', 'QUELMA', '1987654', 'G$', '2', 'OPERATIVO', 'D', '0', '0', '0', 'DESVINCULADO', '0', '0', '0');

-- More types of employee-account entries (Debito_Credito 0 = credit, 1 =
-- debit); SUELDO, ANTECIPO and I.P.S. are reference rows.
INSERT INTO rrhh_Servicios (Cod_Servicios, Descripcion, Debito_Credito, Cod_Tipo_Gasto) VALUES
  (2, 'COMISION',     0, '54'),
  (3, 'BONIFICACION', 0, '53'),
  (6, 'DESCUENTO',    1, '53');

-- Vehicles; the truck also carries stock and has its own deposit.
INSERT INTO Vehiculos (Cod_Vehiculo, Descripcion, Sucursal, Antiguedad, Kilometraje, Chapa_Vehiculo,
                       Anio, Combustible, Es_Deposito, Habilitado, Chasis) VALUES
  (1, 'CAMION MERCEDES BENZ 1620', 'QUELMA',      '2016-03-01', '245000', 'AAB 123', '2015', 'DIESEL COMUN', '1', '1', '9BM384073FB123456'),
  (2, 'TOYOTA HILUX',              'QUELMA',      '2020-07-15', '98000',  'BCD 456', '2020', 'DIESEL SUPER', '0', '1', '8AJFA22G8L1234567'),
  (3, 'FIAT STRADA',               'ENCARNACION', '2014-01-10', '187000', 'CDE 789', '2013', 'NAFTA COMUN',  '0', '0', '9BD27804MD1234567');

-- Stock deposits.
INSERT INTO Depositos (Cod_Deposito, Descripcion, Sucursal, Cod_Vehiculo, Es_Vehiculo, Habilitado) VALUES
  (1, 'DEPOSITO CENTRAL QLM',      'QUELMA',      '0', '0', '1'),
  (2, 'DEPOSITO ENCARNACION',      'ENCARNACION', '0', '0', '1'),
  (3, 'CAMION MERCEDES BENZ 1620', 'QUELMA',      '1', '1', '1'),
  (4, 'DEPOSITO ANTIGUO',          'QUELMA',      '0', '0', '0');

-- Product groups and sub-groups.
INSERT INTO Sub_Grupo (Cod_Sub_Grupo, Sub_Grupo, Cod_Grupo, Grupo) VALUES
  (1, 'BISAGRAS',             '1', 'PRODUTO P/ MONTAGE'),
  (2, 'CORREDERAS',           '1', 'PRODUTO P/ MONTAGE'),
  (3, 'TABLEROS',             '1', 'PRODUTO P/ MONTAGE'),
  (4, 'ELECTRODOMESTICOS',    '2', 'PRODUTO P/ VENTA'),
  (5, 'ACCESORIOS DE COCINA', '2', 'PRODUTO P/ VENTA');

-- Products.
INSERT INTO produtos (Cod_Produtos, Produto, Cod_Grupo, Grupo, Cod_Sub_Grupo, Subgrupo, Unidad,
                      Precio_Compra, Precio_Venta_Contado, Precio_Venta_Credito, Obs,
                      Cod_Provedor, Provedor, Autorizado) VALUES
  (1, 'BISAGRA - BLUM - CAZOLETA 35MM RECTA',       '1', 'PRODUTO P/ MONTAGE', '1', 'BISAGRAS',             'UN',  12000,   18000,   19500,   '', '1', 'FERRETERIA EL CONSTRUCTOR S.A.', '1'),
  (2, 'CORREDERA - HETTICH - TELESCOPICA 45CM',     '1', 'PRODUTO P/ MONTAGE', '2', 'CORREDERAS',           'PCS', 35000,   52500,   57000,   '', '1', 'FERRETERIA EL CONSTRUCTOR S.A.', '1'),
  (3, 'TABLERO - MDF - MELAMINA BLANCO 18MM',       '1', 'PRODUTO P/ MONTAGE', '3', 'TABLEROS',             'UN',  285000,  399000,  427500,  'PLACA 2,75 X 1,83', '2', 'MADERAS DEL SUR S.R.L.', '1'),
  (4, 'CANTO - PVC - BLANCO 22MM',                  '1', 'PRODUTO P/ MONTAGE', '3', 'TABLEROS',             'MTS', 1500,    2250,    2400,    '', '2', 'MADERAS DEL SUR S.R.L.', '0'),
  (5, 'ANAFE - TRAMONTINA - 4 HORNALLAS INDUCCION', '2', 'PRODUTO P/ VENTA',   '4', 'ELECTRODOMESTICOS',    'UN',  2800000, 3640000, 3920000, '', '3', 'COMERCIAL ITAPUA S.A.', '1'),
  (6, 'ESCURRIDOR - INOX - 2 NIVELES 80CM',         '2', 'PRODUTO P/ VENTA',   '5', 'ACCESORIOS DE COCINA', 'UN',  420000,  588000,  630000,  '', '1', 'FERRETERIA EL CONSTRUCTOR S.A.', '0');

-- Furniture lines.
INSERT INTO tipo_mueble_linea (Cod_Linea, Descripcion) VALUES
  (1, 'LINEA CLASICA'),
  (2, 'LINEA MODERNA'),
  (3, 'LINEA PREMIUM');

-- One furniture project of customer 1, with two ambientes and a payment plan.
INSERT INTO proyectos (Cod_Mov, Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Contacto, Telefono,
                       Email, Descripcion, Cod_Proyectista, PROYECTISTA, Estado, Fecha_Modificado,
                       Usuario_Modificado, Sucursal, Moneda, Obs, Conf_Habilitada, Cod_Conferente,
                       Fecha_Prevista, Cod_Indicador, Indicador, Comision_Indicador, Comision_Proyectista,
                       Direccion_Entrega, Barrio_Entrega, Ciudad_Entrega, Departamento_Entrega,
                       Tipo_Contrato, Activo, ESTADO_CONF) VALUES
  (1, 1, CURDATE() - INTERVAL 20 DAY, '1', 'GONZALEZ BENITEZ, MARIA ELENA', 'MARIA ELENA', '0985 123 456',
      'MARIA.GONZALEZ@GMAIL.COM', 'COCINA Y DORMITORIO - CASA IRRAZABAL', '2', 'MARIA GONZALEZ', 'PENDIENTE',
      NOW() - INTERVAL 20 DAY, 'ADMIN', 'QUELMA', 'G$', 'ENTREGA CON MONTAJE INCLUIDO', '1', '5',
      CURDATE() + INTERVAL 30 DAY, '5', 'VIDRIOS Y ESPEJOS S.A.', 3, 5,
      'AVDA. IRRAZABAL 1234', 'CENTRO', 'ENCARNACION', 'ITAPUA', 'NORMAL', '0', '1');

-- Ambiente rows: for each ambiente the first row only reserves its number;
-- the second is its saved version.
INSERT INTO proyectos_itens (Cod_Ord, Cod_Proyecto, TIPO, Orden_Produto, AMBIENTE, LINEA, Cuerpo, Puerta,
                             Complemento, Tirador, Accesorios, Obs, Plazo_entrega, CANT, Precio_Unit,
                             Valor_total, Cod_Iten, Fecha_Registro, Usuario, Habilitado, Total_XML, Descuento) VALUES
  (1, 1, '2', '',   '',                     '',              '', '', '', '', '', '', '',
      0, 0, 0, 1, NOW() - INTERVAL 20 DAY, 'ADMIN', '0', 0, 0),
  (2, 1, '2', 'A1', 'COCINA',               'LINEA MODERNA', 'MDF BLANCO 18MM', 'LACA GRIS MATE', 'ZOCALO DE ALUMINIO',
      'PERFIL GOLA', 'CORREDERAS CON CIERRE SUAVE', 'MESADA NO INCLUIDA', '45',
      1, 15000000, 15000000, 1, NOW() - INTERVAL 19 DAY, 'ADMIN', '0', 0, 0),
  (3, 1, '2', '',   '',                     '',              '', '', '', '', '', '', '',
      0, 0, 0, 2, NOW() - INTERVAL 19 DAY, 'ADMIN', '0', 0, 0),
  (4, 1, '2', 'B1', 'DORMITORIO PRINCIPAL', 'LINEA CLASICA', 'MDF ROBLE 18MM',  'CORREDIZAS ESPEJADAS', '',
      'MANIJA BARRA 160MM', '', '', '60',
      1, 9500000, 9500000, 2, NOW() - INTERVAL 18 DAY, 'ADMIN', '0', 0, 0);

INSERT INTO proyectos_reservas (Cod_Mov, Produto, Cantidad, Precio, Total, Cod_proyecto, Cod_Proveedor,
                                Cod_Ambiente, Usuario, Proveedor, Comisiona) VALUES
  (1, 'ESPEJO 4MM 1,80 X 0,90', 2, 450000, 900000, 1, '5', 2, 'ADMIN', 'VIDRIOS Y ESPEJOS S.A.', '1');

-- Payment plan: 30 % entry and two monthly instalments of the 24.500.000 total.
INSERT INTO proyectos_forma_pago (Cod_Proyecto, Cod_Forma_pago, Porcentaje_Entrada, Cantidad_Cuotas,
                                  Fecha_Plan, Columna, Porcentaje, Valor, Vencimiento,
                                  Fecha_Registro, Usuario) VALUES
  (1, 1, 30, 2, CURDATE(), 0, '30,000%', 7350000, CURDATE(),                     NOW() - INTERVAL 18 DAY, 'ADMIN'),
  (1, 1, 30, 2, CURDATE(), 1, '35,000%', 8575000, CURDATE() + INTERVAL 1 MONTH,  NOW() - INTERVAL 18 DAY, 'ADMIN'),
  (1, 1, 30, 2, CURDATE(), 2, '35,000%', 8575000, CURDATE() + INTERVAL 2 MONTH,  NOW() - INTERVAL 18 DAY, 'ADMIN');

COMMIT;
